/*
 * Turns a label's UTF-8 text into textured quads in the draw list. Populate decodes the text into
 * code points, breaks them into measured lines, then walks those lines once per layer: shadow,
 * outline copies, and the main text last so that it covers them. Measuring is done in screen
 * pixels at the rasterised size and placing in the element's own units, with toLocal converting
 * between the two. The code points and lines sit in thread-local buffers that are cleared before
 * they are refilled.
 */
#include "platform/ui/label.h"

#include <cmath>
#include <vector>

#include "platform/ui/font_face.h"
#include "platform/ui/ui_atlas.h"

namespace {
// The next code point of UTF-8 text; broken sequences read as U+FFFD, one byte at a time.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The number of trailing bytes the lead byte promises: 0 for ASCII, 1 to 3 for longer sequences,
  // -1 for a byte that cannot start one.
  const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  if (extra < 0 || i + std::size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Drops the length bits of the lead byte. For the bytes C3 A9, extra is 1: C3 & 1F = 3, then 3
  // << 6 | 29 = E9, which is é.
  std::uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

// Here begin and end index g_codepoints, end exclusive; the space or newline that broke a line
// belongs to neither neighbour.
struct Line {
  std::size_t begin, end;  // bytes of the text
  float width;             // pixels
};

// Scratch buffers, kept warm between frames.
thread_local std::vector<std::uint32_t> g_codepoints;
thread_local std::vector<Line> g_lines;
}  // namespace

void Label::Populate(DrawList& list, const GraphicContext& c) const {
  if (text.empty()) return;
  const Font* f = font && font->Face() ? font : Font::Default(GetEngine());
  if (!f || !f->Face()) return;
  const FontFace& face = *f->Face();
  UiAtlas& atlas = UiAtlas::Of(GetEngine());
  const float pixelsPerUnit = c.frame.UnitLength();
  if (pixelsPerUnit <= 0) return;
  // At a frame scale of 0.5 a fontSize of 64 is rasterised at 32 pixels, and toLocal is 2.
  const int pixelSize = std::max(1, int(std::lround(fontSize * pixelsPerUnit)));
  const float toLocal = 1.0f / pixelsPerUnit;
  const FontMetrics m = atlas.Metrics(face, pixelSize);
  const float lineHeight = (m.ascent - m.descent + m.lineGap) * toLocal;

  // Code points, then lines broken at newlines and, when wrapping, before a word that would pass
  // the right edge.
  g_codepoints.clear();
  for (std::size_t i = 0; i < text.size();) g_codepoints.push_back(NextCodepoint(text, i));
  g_lines.clear();
  const float maxWidth = c.rect.size.x * pixelsPerUnit;
  std::size_t lineStart = 0, lastSpace = std::size_t(-1);
  float width = 0, widthAtSpace = 0;
  for (std::size_t i = 0; i < g_codepoints.size(); ++i) {
    const std::uint32_t cp = g_codepoints[i];
    if (cp == '\n') {
      g_lines.push_back({lineStart, i, width});
      lineStart = i + 1;
      width = 0;
      lastSpace = std::size_t(-1);
      continue;
    }
    const float advance = atlas.GetGlyph(face, cp, pixelSize).advance +
                          (i > lineStart ? atlas.Kerning(face, g_codepoints[i - 1], cp, pixelSize) : 0);
    if (cp == ' ') {
      lastSpace = i;
      widthAtSpace = width;
    } else if (wrap && width + advance > maxWidth && lastSpace != std::size_t(-1) && lastSpace > lineStart) {
      // Breaks at the last space, using the width noted before that space was added. With no space
      // to break at, a long word is left whole and runs past the edge.
      g_lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      width = 0;
      // The part of the word already passed moves to the new line, so its width is counted again;
      // the current character is added below.
      for (std::size_t k = lineStart; k < i; ++k) width += atlas.GetGlyph(face, g_codepoints[k], pixelSize).advance;
      lastSpace = std::size_t(-1);
    }
    width += advance;
  }
  g_lines.push_back({lineStart, g_codepoints.size(), width});

  const int anchor = static_cast<int>(alignment);
  // TextAnchor runs row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
  // Reordering the enum would break this.
  const int column = anchor % 3, row = anchor / 3;
  const float total = lineHeight * float(g_lines.size());
  const UiRect& r = c.rect;
  float top = row == 0 ? r.Max().y : row == 1 ? r.Center().y + total * 0.5f : r.min.y + total;
  const Color main = DrawColor(c.alpha);
  auto layer = [&](Vector2 offset, const Color& color) {
    float baseline = top - m.ascent * toLocal;
    for (const Line& line : g_lines) {
      const float w = line.width * toLocal;
      float x = column == 0 ? r.min.x : column == 1 ? r.Center().x - w * 0.5f : r.Max().x - w;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        const std::uint32_t cp = g_codepoints[i];
        if (i > line.begin) x += atlas.Kerning(face, g_codepoints[i - 1], cp, pixelSize) * toLocal;
        const Glyph& g = atlas.GetGlyph(face, cp, pixelSize);
        if (g.valid && g.size.x > 0) {
          const Vector2 lo = Vector2(x, baseline) + g.offset * toLocal + offset;
          const Vector2 hi = lo + g.size * toLocal;
          const UiRect gr{lo, hi - lo};
          const Vector4 noShape(0);
          list.AddQuad(MakeVertex(c, lo, g.uvMin, g.uvMax, gr, color, noShape, lo),
                       MakeVertex(c, {hi.x, lo.y}, g.uvMin, g.uvMax, gr, color, noShape, lo),
                       MakeVertex(c, hi, g.uvMin, g.uvMax, gr, color, noShape, lo),
                       MakeVertex(c, {lo.x, hi.y}, g.uvMin, g.uvMax, gr, color, noShape, lo), nullptr);
        }
        x += g.advance * toLocal;
      }
      baseline -= lineHeight;
    }
  };
  if (shadowColor.a > 0) layer(shadowOffset, Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * main.a));
  if (outlineColor.a > 0 && outlineWidth > 0) {
    const Color oc(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * main.a);
    // 0.7071 is about 1/√2, so the diagonal copies lie as far out as the straight ones.
    const float w = outlineWidth, d = outlineWidth * 0.7071f;
    const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const Vector2& o : offsets) layer(o, oc);
  }
  layer(Vector2(0), main);
}
