#pragma once
// The screen pass's input: one vertex and index buffer for the whole frame and a short list of
// commands (texture, clip rectangle, index range). Consecutive shapes with the same texture and clip
// share a command, so a busy window is a handful of draw calls. Buffers keep their capacity across
// frames: a warm frame allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

class Texture;

// Pixels of the screen, from the bottom left. An empty rectangle (width 0) clips nothing.
struct ClipRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Clips() const { return width > 0 || height > 0; }
  bool operator==(const ClipRect&) const = default;
};

// One corner. `local` and `shape` let the shader draw a rounded box: `local` is the point in the
// element's own frame measured from the box's centre, `shape` is (half width, half height, corner
// radius, outline width); a zero half width draws the texture as it is.
struct UiVertex {
  Vector2 position;  // screen pixels
  Vector2 uv;
  Color color;
  Vector2 local{0};
  Vector4 shape{0};
};

struct DrawCommand {
  const Texture* texture;  // nullptr: the user interface's own atlas (glyphs and a white texel)
  ClipRect clip;
  std::uint32_t firstIndex;
  std::uint32_t indexCount;
};

class DrawList {
 public:
  void Clear();
  void SetClip(const ClipRect& clip) { _clip = clip; }
  const ClipRect& Clip() const { return _clip; }

  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d, const Texture* texture);
  // A convex fan: the first vertex is the centre.
  void AddFan(std::span<const UiVertex> vertices, const Texture* texture);

  const std::vector<UiVertex>& Vertices() const { return _vertices; }
  const std::vector<std::uint32_t>& Indices() const { return _indices; }
  const std::vector<DrawCommand>& Commands() const { return _commands; }
  bool Empty() const { return _commands.empty(); }

 private:
  DrawCommand& CommandFor(const Texture* texture);

  std::vector<UiVertex> _vertices;
  std::vector<std::uint32_t> _indices;
  std::vector<DrawCommand> _commands;
  ClipRect _clip;
};
