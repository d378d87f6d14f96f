#pragma once
// The user interface's one texture: glyphs of every font at every size in use, and a white texel
// that plain and rounded shapes sample, so text and shapes of a window batch into one draw call.
#include <cstdint>
#include <unordered_map>

#include "platform/math.h"
#include "platform/render/texture.h"

struct FontFace;

struct Glyph {
  Vector2 uvMin{0}, uvMax{0};
  Vector2 size{0};     // pixels
  Vector2 offset{0};   // from the pen on the baseline to the glyph's bottom left, pixels
  float advance = 0;   // pixels
  bool valid = false;
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
};

class Engine;

class UiAtlas {
 public:
  static constexpr int WIDTH = 2048;
  static constexpr int HEIGHT = 1024;

  UiAtlas();
  // The atlas of the engine's user interface.
  static UiAtlas& Of(Engine& engine);

  Texture& GetTexture() { return _texture; }
  // Where shapes sample plain white.
  Vector2 WhiteUv() const { return _whiteUv; }
  // A glyph at a pixel size, rasterised on first use.
  const Glyph& GetGlyph(const FontFace& face, std::uint32_t codepoint, int pixelSize);
  FontMetrics Metrics(const FontFace& face, int pixelSize) const;
  float Kerning(const FontFace& face, std::uint32_t a, std::uint32_t b, int pixelSize) const;

  // Uploads what was added this frame (once per frame at most).
  void Flush();

 private:
  struct Key {
    const FontFace* face;
    std::uint32_t codepoint;
    int size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.face) ^ (std::size_t(k.codepoint) * 2654435761u) ^ (std::size_t(k.size) << 24);
    }
  };
  bool Place(int w, int h, int& x, int& y);

  Texture _texture;
  std::vector<std::uint8_t> _pixels;
  std::unordered_map<Key, Glyph, KeyHash> _glyphs;
  Vector2 _whiteUv{0};
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  bool _dirty = false;
  bool _fullReported = false;
};
