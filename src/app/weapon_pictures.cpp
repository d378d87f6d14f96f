/*
 * Builds three pictures of equal size from one enlarged render. Reduce shrinks the render into the
 * unlocked picture, whose alpha is the shape for the other two. Flat paints that shape in a single
 * dark colour for the locked picture. For the outline, Spread widens and narrows the shape, and
 * the difference between the two is the ring that Flat paints in a light colour.
 */
#include "app/weapon_pictures.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr Color SILHOUETTE{0.11f, 0.12f, 0.16f, 1};
constexpr Color CONTOUR{0.96f, 0.97f, 1.0f, 1};
// Half the contour's width, in picture pixels at 256 x 256.
constexpr float CONTOUR_HALF_WIDTH = 3.5f;

// Clamped first, because a value outside 0..1 would not fit the byte; 0.5 gives 127.5, rounded to
// 128.
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Averages factor x factor blocks, weighting colours by their coverage.
Image Reduce(const Image& render, int factor) {
  Image out;
  out.width = render.width / factor;
  out.height = render.height / factor;
  out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  const float n = float(factor * factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const Color c = render.At(x * factor + dx, y * factor + dy);
          // Weighting by alpha keeps the clear background from tinting the edges: one opaque red
          // pixel and three clear ones give full red at a quarter of the alpha, not a dark red.
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      std::uint8_t* p = &out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4];
      // A fully clear block has no coverage to divide by and becomes clear black.
      const float w = a > 0 ? 1 / a : 0;
      p[0] = Byte(r * w), p[1] = Byte(g * w), p[2] = Byte(b * w), p[3] = Byte(a / n);
    }
  return out;
}

// Takes only the size from `shape`; `alpha` needs one value for each of its pixels, row by row.
Image Flat(const Image& shape, Color color, const std::vector<float>& alpha) {
  Image out = shape;
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    std::uint8_t* p = &out.rgba[i * 4];
    p[0] = Byte(color.r), p[1] = Byte(color.g), p[2] = Byte(color.b), p[3] = Byte(alpha[i]);
  }
  return out;
}

// The largest coverage within `radius` pixels of every pixel (grown), or the smallest (shrunk).
std::vector<float> Spread(const std::vector<float>& alpha, int width, int height, float radius, bool grow) {
  const int r = int(std::ceil(radius));
  std::vector<float> out(alpha.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float best = grow ? 0.0f : 1.0f;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // Pixels at the rim of the disc count in part, so the contour's edge is smooth.
          const float weight = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
          if (weight <= 0) continue;
          const int sx = x + dx, sy = y + dy;
          // Outside the picture counts as clear, so a shape that touches the border gets its
          // contour there too.
          const float a = sx < 0 || sy < 0 || sx >= width || sy >= height ? 0 : alpha[std::size_t(sy) * std::size_t(width) + std::size_t(sx)];
          best = grow ? std::max(best, a * weight) : std::min(best, 1 - (1 - a) * weight);
        }
      out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = best;
    }
  return out;
}
}  // namespace

WeaponPictures WeaponPictures::From(const Image& render, int factor) {
  WeaponPictures pictures;
  // A factor below 1 is taken as 1, which also avoids a division by zero in Reduce.
  pictures.unlocked = Reduce(render, std::max(factor, 1));
  const Image& shape = pictures.unlocked;
  std::vector<float> alpha(std::size_t(shape.width) * std::size_t(shape.height));
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = shape.rgba[i * 4 + 3] / 255.0f;
  pictures.locked = Flat(shape, SILHOUETTE, alpha);
  // Scales the contour with the picture: 3.5 pixels at a width of 256, 7 at 512.
  const float half = CONTOUR_HALF_WIDTH * float(shape.width) / 256;
  const std::vector<float> grown = Spread(alpha, shape.width, shape.height, half, true);
  const std::vector<float> shrunk = Spread(alpha, shape.width, shape.height, half, false);
  std::vector<float> ring(alpha.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = std::max(0.0f, grown[i] - shrunk[i]);
  pictures.outline = Flat(shape, CONTOUR, ring);
  return pictures;
}
