/*
 * Draws a synthetic weapon render, a red disc on a transparent ground, and checks the unlocked,
 * locked and outline pictures made from it. Probes at known distances from the centre test the
 * alpha of all three, then single pixels test their colours.
 */
#include "app/weapon_pictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A red disc of `radius` picture pixels in the middle of a `size` picture, rendered `factor` times larger.
Image Disc(int size, int factor, float radius) {
  Image render;
  render.width = render.height = size * factor;
  render.rgba.assign(std::size_t(render.width) * std::size_t(render.height) * 4, 0);
  // Half a pixel is added to x and y below so that distances run from pixel centres, which keeps
  // the disc symmetric about this point.
  const float centre = render.width * 0.5f;
  for (int y = 0; y < render.height; ++y)
    for (int x = 0; x < render.width; ++x)
      if (std::hypot(x + 0.5f - centre, y + 0.5f - centre) < radius * factor) {
        std::uint8_t* p = &render.rgba[(std::size_t(y) * std::size_t(render.width) + std::size_t(x)) * 4];
        p[0] = 220, p[1] = 40, p[2] = 30, p[3] = 255;
      }
  return render;
}
}  // namespace

TEST(WeaponPictures, ColourSilhouetteAndContourFromOneRender) {
  // The render is 512 pixels wide with a disc radius of 120; at factor 2 the pictures come out 256
  // wide with a radius of 60.
  const WeaponPictures p = WeaponPictures::From(Disc(256, 2, 60), 2);
  ASSERT_EQ(p.unlocked.width, 256);
  ASSERT_EQ(p.locked.width, 256);
  ASSERT_EQ(p.outline.height, 256);
  const int c = 128;
  struct Probe {
    int x, y;
    const char* where;
    float unlockedAlpha, lockedAlpha, outlineAlpha;
  };
  const Probe probes[] = {
      {c, c, "inside", 1, 1, 0},
      {c + 40, c, "well inside", 1, 1, 0},
      {c + 60, c, "on the edge", 0.5f, 0.5f, 1},
      {c, c - 62, "just outside", 0, 0, 0.8f},
      {c + 75, c, "outside", 0, 0, 0},
      {2, 2, "in the corner", 0, 0, 0},
  };
  for (const Probe& probe : probes) {
    // A tolerance of 0.5 lets the edge pixel take any alpha from 0 to 1.
    EXPECT_NEAR(p.unlocked.At(probe.x, probe.y).a, probe.unlockedAlpha, 0.5f) << probe.where;
    EXPECT_NEAR(p.locked.At(probe.x, probe.y).a, probe.lockedAlpha, 0.5f) << probe.where;
    EXPECT_NEAR(p.outline.At(probe.x, probe.y).a, probe.outlineAlpha, 0.2f) << probe.where;
  }
  const Color colour = p.unlocked.At(c, c), dark = p.locked.At(c, c), light = p.outline.At(c + 60, c);
  EXPECT_GT(colour.r, 0.8f);
  EXPECT_LT(colour.g, 0.25f) << "the unlocked picture keeps the weapon's colours";
  EXPECT_LT(dark.r + dark.g + dark.b, 0.6f) << "the locked picture is a dark silhouette";
  EXPECT_GT(light.r + light.g + light.b, 2.7f) << "the outline is light";
}
