// The scene's resolution follows the frame time: down when frames stay over budget, back up a step
// at a time when there has been room for a while, and deaf to a single slow frame.
#include "platform/render/adaptive_resolution.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Feeds `seconds` of frames of `frame` seconds each; the scales it moved to.
std::vector<float> Frames(AdaptiveResolution& r, double frame, double seconds) {
  std::vector<float> moves;
  for (double t = 0; t < seconds - 1e-9; t += frame)
    if (const AdaptiveResolution::Change c = r.Feed(frame); c.changed) {
      EXPECT_NE(c.from, c.to);
      EXPECT_GT(c.medianFrame, 0);
      moves.push_back(c.to);
    }
  return moves;
}
using Scales = std::vector<float>;
// Frame times are binary fractions, so that stretches of frames add up to whole seconds exactly.
constexpr double FAST = 1.0 / 64;
}  // namespace

TEST(AdaptiveResolutionTest, FollowsTheFrameTimeWithinItsBounds) {
  const struct {
    const char* what;
    double frame, seconds;
    Scales moves;
  } cases[] = {
      {"64 frames a second: room, and already at the top", FAST, 10, {}},
      {"between the budget and room: no move", 1.0 / 32, 10, {}},
      {"8 frames a second: down by a quarter at most each time, to the lowest", 1.0 / 8, 5, {0.75f, 0.55f, 0.5f}},
      {"a little over budget: smaller steps", 5.0 / 128, 3, {0.9f, 0.85f}},
      {"4 frames a second: judged on 8 frames, not on a second", 1.0 / 4, 6, {0.75f, 0.55f, 0.5f}},
  };
  for (const auto& c : cases) {
    AdaptiveResolution r;
    const Scales moves = Frames(r, c.frame, c.seconds);
    ASSERT_EQ(moves.size(), c.moves.size()) << c.what;
    for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(moves[i], c.moves[i], 1e-6f) << c.what;
  }
}

TEST(AdaptiveResolutionTest, RisesAStepAfterAFewJudgementsWithRoomAndNotOnAnyOne) {
  AdaptiveResolution r;
  Frames(r, 1.0 / 8, 5);
  ASSERT_FLOAT_EQ(r.Scale(), 0.5f);
  EXPECT_EQ(Frames(r, FAST, 2), Scales{}) << "two judgements with room are not yet enough";
  EXPECT_EQ(Frames(r, 1.0 / 32, 1), Scales{}) << "a judgement without room starts the count again";
  EXPECT_EQ(Frames(r, FAST, 2), Scales{});
  EXPECT_EQ(Frames(r, FAST, 1), Scales{0.6f});
  EXPECT_EQ(Frames(r, FAST, 9), (Scales{0.7f, 0.8f, 0.9f})) << "a step every three seconds with room";
  EXPECT_EQ(Frames(r, FAST, 6), (Scales{1.0f}));
  EXPECT_EQ(Frames(r, FAST, 6), Scales{}) << "never above the top";
}

TEST(AdaptiveResolutionTest, ASlowFrameAmongFastOnesMovesNothing) {
  AdaptiveResolution r;
  std::vector<float> moves;
  for (int second = 0; second < 5; ++second) {
    if (AdaptiveResolution::Change c = r.Feed(1.5); c.changed) moves.push_back(c.to);  // a level loading
    for (const float m : Frames(r, FAST, 1)) moves.push_back(m);
  }
  EXPECT_EQ(moves, Scales{});
  EXPECT_FLOAT_EQ(r.Scale(), 1);
}

TEST(AdaptiveResolutionTest, RestartForgetsTheStretchUnderWay) {
  AdaptiveResolution::Settings settings;
  settings.judgeEvery = 2;
  for (const bool restart : {false, true}) {
    AdaptiveResolution r(settings);
    Frames(r, 1.0 / 8, 15.0 / 8);  // most of a judgement of slow frames
    if (restart) r.Restart();
    Frames(r, FAST, 2);
    EXPECT_EQ(r.Scale() == 1, restart) << (restart ? "judged on the frames after the restart alone" : "judged on all");
  }
}
