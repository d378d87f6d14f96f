#include "app/stall_watch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/events.h"
#include "support/command_run.h"
#include "support/test_engine.h"

namespace {
constexpr StallWatch::Limits LIMITS{.startSeconds = 2, .idleSeconds = 3, .levelSeconds = 5};

// Steps the engine until the watch says stop, for at most `seconds`; its reason, or "".
std::string RunUntilStopped(TestEngine& engine, StallWatch& watch, float seconds) {
  for (int frame = 0; frame < static_cast<int>(seconds / engine.FrameTime()); ++frame) {
    engine.Step();
    if (const std::optional<std::string> why = watch.AfterFrame()) return *why;
  }
  return "";
}
}  // namespace

TEST(StallWatch, APlayThatCannotGoOnIsStoppedSayingWhy) {
  {
    // No level ever starts.
    TestEngine engine;
    StallWatch watch(engine.Get(), true, LIMITS);
    EXPECT_NE(RunUntilStopped(engine, watch, 10).find("no level has started 2 s after start-up"), std::string::npos);
  }
  {
    // A level starts, then nothing moves: the game is paused and no window is there to tap.
    TestEngine engine;
    StallWatch watch(engine.Get(), false, LIMITS);
    GlobalEvents::Of(engine.Get()).OnLevelStarted.Raise();
    GlobalEvents::Of(engine.Get()).SetGamePaused(true);
    const std::string why = RunUntilStopped(engine, watch, 10);
    EXPECT_NE(why.find("nothing has moved on for 3 s: the game is paused and no window is open"), std::string::npos) << why;
    EXPECT_NE(why.find("nobody taps (--autoplay N lets the bot play)"), std::string::npos) << why;
    GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  }
  {
    // The game goes on, but nothing ends the level.
    TestEngine engine;
    StallWatch watch(engine.Get(), true, LIMITS);
    GlobalEvents::Of(engine.Get()).OnLevelStarted.Raise();
    const std::string why = RunUntilStopped(engine, watch, 10);
    EXPECT_NE(why.find("has gone on for 5 s of game time without an end"), std::string::npos) << why;
  }
}

TEST(StallWatch, APlayThatMovesOnIsNeverStopped) {
  TestEngine engine;
  StallWatch watch(engine.Get(), true, LIMITS);
  GlobalEvents::Of(engine.Get()).OnLevelStarted.Raise();
  // Levels end and start again; between them the game waits paused, for less than the idle limit.
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(RunUntilStopped(engine, watch, 4), "") << level;
    GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
    GlobalEvents::Of(engine.Get()).SetGamePaused(true);
    EXPECT_EQ(RunUntilStopped(engine, watch, 2), "") << level;
    GlobalEvents::Of(engine.Get()).SetGamePaused(false);
    GlobalEvents::Of(engine.Get()).OnLevelStarted.Raise();
  }
}

TEST(StallWatch, HeadlessPlayWithNobodyTappingStopsSayingWhy) {
  // Nobody taps the main screen: the run stops by itself instead of waiting for ever.
  const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "data";
  const CommandRun run = RunRailshotCommand("--headless --data-dir '" + data.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("[railshot] stopped at frame"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("nothing has moved on for 60 s: the game is paused under the window \"Main\", and nobody taps"),
            std::string::npos)
      << run.output;
}
