/*
 * Draws pictures and raw textures as quads or a triangle fan. Populate first settles a Look, which
 * holds the texture, uv range, end colours and rounded-box shape shared by the pieces, then picks
 * the geometry from the picture type. The pieces go through Quad or RadialFill to Corner, which
 * works out the gradient and shape from the element's whole rectangle, so a partly filled picture
 * keeps the gradient and outline of the full one.
 */
#include "platform/ui/picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/ui_atlas.h"

namespace {
struct Look {
  const Texture* texture;
  Vector2 uvMin, uvMax;
  Color bottom, top;
  Vector4 shape;
  Vector2 center;
};

UiVertex Corner(const GraphicContext& c, const Look& look, const UiRect& rect, Vector2 local, Vector2 uvMin, Vector2 uvMax,
                const UiRect& uvRect) {
  const float f = rect.size.y != 0 ? std::clamp((local.y - rect.min.y) / rect.size.y, 0.0f, 1.0f) : 0;
  const Color color(look.bottom.r + (look.top.r - look.bottom.r) * f, look.bottom.g + (look.top.g - look.bottom.g) * f,
                    look.bottom.b + (look.top.b - look.bottom.b) * f, look.bottom.a + (look.top.a - look.bottom.a) * f);
  return MakeVertex(c, local, uvMin, uvMax, uvRect, color, look.shape, look.center);
}

void Quad(DrawList& list, const GraphicContext& c, const Look& look, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi) {
  const UiRect r{lo, hi - lo};
  list.AddQuad(Corner(c, look, c.rect, lo, uvLo, uvHi, r), Corner(c, look, c.rect, {hi.x, lo.y}, uvLo, uvHi, r),
               Corner(c, look, c.rect, hi, uvLo, uvHi, r), Corner(c, look, c.rect, {lo.x, hi.y}, uvLo, uvHi, r), look.texture);
}

// The point of the rectangle's edge in the direction of `angle` from its centre.
Vector2 EdgePoint(const UiRect& r, float angle) {
  const Vector2 half = r.size * 0.5f;
  const Vector2 d(std::cos(angle), std::sin(angle));
  // Distances along the ray to the vertical and the horizontal sides; the nearer one is the edge.
  // With half sizes 100 and 50 at 45 degrees they are 141 and 70.7, giving (50, 50) from the
  // centre. A ray parallel to a pair of sides gets a huge distance for them, so the other pair
  // wins.
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return r.Center() + d * std::min(tx, ty);
}

void RadialFill(DrawList& list, const GraphicContext& c, const Look& look, float amount, bool clockwise) {
  const UiRect& r = c.rect;
  const float start = Math::PI * 0.5f;
  const float sweep = amount * 2 * Math::PI;
  const float dir = clockwise ? -1.0f : 1.0f;
  // The corners' angles, as distances along the sweep, so that the fan follows the edge.
  const float c0 = std::atan2(r.size.y, r.size.x);
  const std::array<float, 4> corners{c0, Math::PI - c0, Math::PI + c0, 2 * Math::PI - c0};
  std::array<float, 6> steps{};
  std::size_t n = 0;
  steps[n++] = 0;
  std::array<float, 4> along{};
  for (std::size_t i = 0; i < 4; ++i) {
    float a = dir * (corners[i] - start);
    // fmod keeps the sign of its dividend, so 4π is added first to bring the result into 0 to 2π.
    // For a square filled clockwise, the corner at 45 degrees lies 45 along the sweep and the one
    // at 135 lies at 315.
    a = std::fmod(a + 4 * Math::PI, 2 * Math::PI);
    along[i] = a;
  }
  std::sort(along.begin(), along.end());
  for (float a : along)
    if (a > 0 && a < sweep) steps[n++] = a;
  // A quarter of a square gives the steps 0, 45 and 90 degrees. At most 4 corners join the two
  // ends, hence room for 6 steps and, with the centre, 7 fan vertices.
  steps[n++] = sweep;
  std::array<UiVertex, 7> fan{};
  const UiRect uvRect = r;
  fan[0] = Corner(c, look, r, r.Center(), look.uvMin, look.uvMax, uvRect);
  for (std::size_t i = 0; i < n; ++i)
    fan[i + 1] = Corner(c, look, r, EdgePoint(r, start + dir * steps[i]), look.uvMin, look.uvMax, uvRect);
  list.AddFan(std::span<const UiVertex>(fan.data(), n + 1), look.texture);
}
}  // namespace

void Picture::SetFillAmount(float amount) {
  // std::clamp would return not-a-number unchanged, since comparisons with it are false.
  if (std::isnan(amount)) amount = 0;
  _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Picture::Populate(DrawList& list, const GraphicContext& c) const {
  const UiRect& r = c.rect;
  if (r.size.x <= 0 || r.size.y <= 0) return;
  Look look;
  look.bottom = DrawColor(c.alpha);
  look.top = Color(look.bottom.r * topColor.r, look.bottom.g * topColor.g, look.bottom.b * topColor.b, look.bottom.a * topColor.a);
  look.center = r.Center();
  look.shape = Vector4(0);
  if (texture) {
    look.texture = texture;
    look.uvMin = Vector2(uvRect.x, uvRect.y);
    look.uvMax = Vector2(uvRect.z, uvRect.w);
  } else {
    look.texture = nullptr;
    // Both ends of the uv range are one white texel, so the vertex colour alone decides what is
    // seen.
    look.uvMin = look.uvMax = UiAtlas::Of(GetEngine()).WhiteUv();
    if (cornerRadius > 0 || outlineWidth > 0) {
      const Vector2 half = r.size * 0.5f;
      // The radius stops at half the shorter side: 60 on a 200 by 80 rectangle becomes 40.
      look.shape = Vector4(half, std::min(cornerRadius, std::min(half.x, half.y)), outlineWidth);
    }
  }
  if (type == PictureType::Filled) {
    const float amount = _fillAmount;
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      if (amount >= 1) Quad(list, c, look, r.min, r.Max(), look.uvMin, look.uvMax);
      else RadialFill(list, c, look, amount, fillOrigin == 0);
      return;
    }
    Vector2 lo = r.min, hi = r.Max();
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0) hi[axis] = lo[axis] + r.size[axis] * amount;
    else lo[axis] = hi[axis] - r.size[axis] * amount;
    // The picture stays where it is and is uncovered, not squeezed.
    const Vector2 fLo = (lo - r.min) / r.size, fHi = (hi - r.min) / r.size;
    // A quarter filled from the left has fHi.x = 0.25, so the uv range is cut at the same fraction
    // as the quad.
    Quad(list, c, look, lo, hi, look.uvMin + (look.uvMax - look.uvMin) * fLo, look.uvMin + (look.uvMax - look.uvMin) * fHi);
    return;
  }
  if (type == PictureType::Sliced && texture && texture->Width() > 0 && texture->Height() > 0) {
    const Vector2 texSize(float(texture->Width()), float(texture->Height()));
    // Borders never overlap: on a small rectangle they shrink together.
    Vector2 bLo = Vector2(border.x, border.y) * borderScale, bHi = Vector2(border.z, border.w) * borderScale;
    for (int a = 0; a < 2; ++a)
      if (bLo[a] + bHi[a] > r.size[a] && bLo[a] + bHi[a] > 0) {
        // Borders of 40 and 40 on a width of 60 give k = 0.75: both become 30 and the middle
        // column vanishes.
        const float k = r.size[a] / (bLo[a] + bHi[a]);
        bLo[a] *= k;
        bHi[a] *= k;
      }
    const std::array<float, 4> xs{r.min.x, r.min.x + bLo.x, r.Max().x - bHi.x, r.Max().x};
    const std::array<float, 4> ys{r.min.y, r.min.y + bLo.y, r.Max().y - bHi.y, r.Max().y};
    // The uv cuts use the border in texture pixels, without borderScale or k, so a shrunken corner
    // still shows its full region of the texture.
    const std::array<float, 4> us{look.uvMin.x, look.uvMin.x + border.x / texSize.x, look.uvMax.x - border.z / texSize.x, look.uvMax.x};
    const std::array<float, 4> vs{look.uvMin.y, look.uvMin.y + border.y / texSize.y, look.uvMax.y - border.w / texSize.y, look.uvMax.y};
    for (std::size_t j = 0; j < 3; ++j)
      for (std::size_t i = 0; i < 3; ++i) {
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        Quad(list, c, look, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
      }
    return;
  }
  Quad(list, c, look, r.min, r.Max(), look.uvMin, look.uvMax);
}

void RawPicture::Populate(DrawList& list, const GraphicContext& c) const {
  const UiRect& r = c.rect;
  if (r.size.x <= 0 || r.size.y <= 0) return;
  Look look{texture, Vector2(uvRect.x, uvRect.y), Vector2(uvRect.z, uvRect.w), DrawColor(c.alpha), DrawColor(c.alpha), Vector4(0), r.Center()};
  if (!texture) look.uvMin = look.uvMax = UiAtlas::Of(GetEngine()).WhiteUv();
  Quad(list, c, look, r.min, r.Max(), look.uvMin, look.uvMax);
}
