/*
 * Drives the roulette by hand, without a window or an engine: Offer sets the number of slots,
 * Start names the drawn slot, and Update moves the wheel by one frame. The tests read the
 * roulette's own fields after each frame to check where it stops and how soon, how far it moves
 * per frame, and that a new offer ends a running spin.
 */
#include "ui/lent_weapon_roulette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// Seconds after the start at which the cosine of the slow-down reaches the stopping speed.
float SlowedDownAt(float timeScale) {
  // Solves cos(t / timeScale * pi / 2) = STOP_SPEED for t; a stopping speed of 0 would give
  // timeScale itself.
  return std::acos(SpecialWeaponRoulette::STOP_SPEED) / (std::numbers::pi_v<float> * 0.5f) * timeScale;
}

struct Spin {
  int frames = 0;
  float stoppedAt = 0;
  int selected = -1;
  bool stopped = false;
};

Spin SpinToTheEnd(SpecialWeaponRoulette& roulette, float frameTime) {
  Spin run;
  // The frame limit turns a wheel that never stops into a failed check on `stopped` instead of a
  // hang.
  while (!run.stopped && run.frames < 100000) {
    ++run.frames;
    run.stopped = roulette.Update(frameTime).stopped;
  }
  run.stoppedAt = roulette._animationTime;
  run.selected = roulette._selectedIndex;
  return run;
}
}  // namespace

TEST(SpecialWeaponRoulette, StopsOnTheDrawnSlotOnlyAfterTheSlowDown) {
  struct Case {
    int slots;
    float fps;
    float speedScale;
    float carried;  // the fraction left over from an earlier spin
  };
  // The upper bound below depends on speed: at 10 a slowed wheel needs one frame per slot, so 4
  // slots at 60 fps may end 5 / 60 s past the time scale, while at 3 it needs about 3.3 frames per
  // slot.
  const Case cases[] = {{4, 60, 10, 0}, {4, 30, 10, 0.7f}, {6, 144, 10, 0.3f}, {1, 60, 10, 0},
                        {3, 60, 3, 0},  {4, 60, 20, 0}, {5, 60, 25, 0.5f}, {4, 20, 10, 0.99f}};
  for (const Case& c : cases)
    for (int drawn = 0; drawn < c.slots; ++drawn) {
      SpecialWeaponRoulette roulette;
      roulette._speedScale = c.speedScale;
      roulette._accumulatedValue = c.carried;
      roulette.Offer(c.slots);
      roulette.Start(drawn);
      const Spin run = SpinToTheEnd(roulette, 1 / c.fps);
      const std::string where = std::to_string(c.slots) + " slots at " + std::to_string(int(c.fps)) + " fps, speed " +
                                std::to_string(c.speedScale) + ", drawn " + std::to_string(drawn);
      ASSERT_TRUE(run.stopped) << where;
      EXPECT_EQ(run.selected, drawn) << where;
      EXPECT_GE(run.stoppedAt, SlowedDownAt(roulette._timeScale) - 1e-4f) << where;
      EXPECT_FALSE(roulette._animated) << where;
      // Slowed down, one slot per frame at the most: never more than one lap past the slow-down.
      EXPECT_LE(run.stoppedAt, roulette._timeScale + (c.slots + 1) * std::max(1.0f, 1 / (c.speedScale * 0.1f)) / c.fps)
          << where;
    }
}

TEST(SpecialWeaponRoulette, StepsArePerFrameFastAtFirstThenOneSlot) {
  for (float fps : {30.0f, 60.0f, 120.0f}) {
    SpecialWeaponRoulette roulette;
    roulette.Offer(1000);
    // A thousand slots with the last one drawn leave the wheel room to run through its fast part.
    roulette.Start(999);
    roulette.Update(1 / fps);
    EXPECT_EQ(roulette._selectedIndex, 9) << "about ten slots in the first frame, whatever the frame time (" << fps << ")";
    int last = roulette._selectedIndex;
    while (roulette._animationTime < roulette._timeScale) {
      roulette.Update(1 / fps);
      last = roulette._selectedIndex;
    }
    // Ends early if the wheel reaches its drawn slot within these five frames.
    for (int frame = 0; frame < 5 && roulette._animated; ++frame) {
      roulette.Update(1 / fps);
      EXPECT_EQ(roulette._selectedIndex, (last + 1) % 1000) << "one slot per frame once slowed down (" << fps << ")";
      last = roulette._selectedIndex;
    }
  }
}

TEST(SpecialWeaponRoulette, AnOfferDrawsNothingAndRunsNothing) {
  SpecialWeaponRoulette roulette;
  roulette.Offer(4);
  roulette.Start(2);
  roulette.Update(0.1f);
  // Offered again in the middle of a spin: the draw goes back to -1 and the wheel stands where it
  // was.
  roulette.Offer(4);
  EXPECT_EQ(roulette._weaponIndexToGive, -1);
  EXPECT_FALSE(roulette._animated);
  const int selected = roulette._selectedIndex;
  EXPECT_FALSE(roulette.Update(0.1f).moved);
  EXPECT_EQ(roulette._selectedIndex, selected);

  roulette.Offer(0);
  roulette.Start(0);
  EXPECT_FALSE(roulette._animated) << "no slot to stop on: nothing runs";
  EXPECT_FALSE(roulette.Update(0.1f).stopped);
}
