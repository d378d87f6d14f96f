/*
 * Fills one pixel buffer with glyphs, rasterised by stb_truetype the first time a font, codepoint
 * and size are asked for together. GetGlyph finds room through Place, which fills shelves from
 * left to right and never takes space back, then writes the coverage and marks the buffer dirty.
 * Flush hands the whole buffer to the texture, so it has to run after a frame's glyphs are asked
 * for and before they are drawn. The macro stands before the includes so that stb_truetype's
 * function bodies are compiled here.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/ui/ui_atlas.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/font_face.h"

namespace {
constexpr int PADDING = 1;
constexpr int WHITE_SIZE = 4;
}  // namespace

UiAtlas& UiAtlas::Of(Engine& engine) { return engine.Service<UiModule>().Atlas(); }

UiAtlas::UiAtlas() : _pixels(std::size_t(WIDTH) * HEIGHT * 4, 0) {
  // White RGB everywhere: glyphs keep their coverage in alpha, and colour comes from the vertices.
  for (std::size_t i = 0; i < _pixels.size(); i += 4) _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
  for (int y = 0; y < WHITE_SIZE; ++y)
    for (int x = 0; x < WHITE_SIZE; ++x) _pixels[(std::size_t(y) * WIDTH + std::size_t(x)) * 4 + 3] = 255;
  // The middle of the white block, at (2, 2), leaves white on every side for a filtered sample.
  _whiteUv = Vector2((WHITE_SIZE * 0.5f) / WIDTH, (WHITE_SIZE * 0.5f) / HEIGHT);
  _shelfX = WHITE_SIZE + PADDING;
  _shelfHeight = WHITE_SIZE;
  _texture.SetName("UiAtlas");
  _dirty = true;
  Flush();
}

bool UiAtlas::Place(int w, int h, int& x, int& y) {
  // At shelf x 2040 a glyph 10 wide needs 2040 + 10 + 1 = 2051 of 2048, so a new shelf starts past
  // the tallest glyph of this one.
  if (_shelfX + w + PADDING > WIDTH) {
    _shelfY += _shelfHeight + PADDING;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_shelfY + h + PADDING > HEIGHT || w + PADDING > WIDTH) return false;
  x = _shelfX;
  y = _shelfY;
  _shelfX += w + PADDING;
  _shelfHeight = std::max(_shelfHeight, h);
  return true;
}

const Glyph& UiAtlas::GetGlyph(const FontFace& face, std::uint32_t codepoint, int pixelSize) {
  // A glyph that finds no room keeps its entry too, so it is not tried again.
  auto [it, added] = _glyphs.try_emplace(Key{&face, codepoint, pixelSize});
  Glyph& g = it->second;
  if (!added) return g;
  const float scale = stbtt_ScaleForPixelHeight(&face.info, float(pixelSize));
  const int index = stbtt_FindGlyphIndex(&face.info, int(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
  // Set before the early returns, so a space or a letter without room still has its advance.
  g.advance = float(advance) * scale;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  g.valid = true;
  if (w <= 0 || h <= 0) return g;  // a space
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) {
    if (!_fullReported) Log::Warning("The text atlas is full: some letters are not drawn");
    _fullReported = true;
    g.valid = false;
    return g;
  }
  std::vector<unsigned char> coverage(std::size_t(w) * std::size_t(h));
  stbtt_MakeGlyphBitmap(&face.info, coverage.data(), w, h, w, scale, scale, index);
  // stb's rows run from the top; the texture's from the bottom.
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      _pixels[(std::size_t(y + (h - 1 - row)) * WIDTH + std::size_t(x + col)) * 4 + 3] = coverage[std::size_t(row) * w + col];
  g.uvMin = Vector2(float(x) / WIDTH, float(y) / HEIGHT);
  g.uvMax = Vector2(float(x + w) / WIDTH, float(y + h) / HEIGHT);
  g.size = Vector2(float(w), float(h));
  // stb measures y downwards, so y1 is the bottom edge: 3 pixels below the baseline gives an
  // offset of -3.
  g.offset = Vector2(float(x0), float(-y1));
  _dirty = true;
  return g;
}

FontMetrics UiAtlas::Metrics(const FontFace& face, int pixelSize) const {
  const float scale = stbtt_ScaleForPixelHeight(&face.info, float(pixelSize));
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  return {float(ascent) * scale, float(descent) * scale, float(gap) * scale};
}

float UiAtlas::Kerning(const FontFace& face, std::uint32_t a, std::uint32_t b, int pixelSize) const {
  const float scale = stbtt_ScaleForPixelHeight(&face.info, float(pixelSize));
  return float(stbtt_GetCodepointKernAdvance(&face.info, int(a), int(b))) * scale;
}

void UiAtlas::Flush() {
  if (!_dirty) return;
  _dirty = false;
  _texture.SetPixels(WIDTH, HEIGHT, _pixels);
}
