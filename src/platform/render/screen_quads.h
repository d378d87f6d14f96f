#pragma once
// Pictures and plain rectangles queued during a frame and drawn over the scene, in pixels from the
// bottom left, in the order queued; consecutive quads of one picture share a draw call. The queue
// lasts one frame.
#include <vector>

#include "platform/math.h"
#include "platform/render/shader_program.h"

class GpuCache;
struct RenderTarget;
class Texture;

class ScreenQuads {
 public:
  ScreenQuads();
  ~ScreenQuads();
  ScreenQuads(const ScreenQuads&) = delete;
  ScreenQuads& operator=(const ScreenQuads&) = delete;

  bool Ok() const { return _program.Ok(); }
  const std::string& Error() const { return _program.Error(); }

  void Add(Vector2 min, Vector2 max, const Texture* texture, Color color, Vector4 uv) {
    _quads.push_back({min, max, texture, color, uv});
  }
  // Draws the queue onto `screen` and empties it; returns the draw calls made.
  int Draw(GpuCache& cache, const RenderTarget& screen);
  void Clear() { _quads.clear(); }
  // Appends the pictures of the queued quads.
  void CollectTextures(std::vector<const Texture*>& out) const {
    for (const Quad& q : _quads)
      if (q.texture) out.push_back(q.texture);
  }

 private:
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color;
  };
  struct Quad {
    Vector2 min, max;
    const Texture* texture;
    Color color;
    Vector4 uv;
  };

  ShaderProgram _program;
  GLint _screenSize = -1, _texture = -1;
  GLuint _vao = 0, _buffer = 0;
  std::vector<Quad> _quads;
  std::vector<Vertex> _vertices;
};
