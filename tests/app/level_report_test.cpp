// The per-level line of a headless run: one line per level, its continues counted, a loss told only
// once it is final.
#include "app/level_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events.h"
#include "support/test_engine.h"

// Raises each case's events one frame apart and reads what the report prints.
TEST(LevelReportTest, ALevelIsOneLineWhateverContinuesItHad) {
  struct Case {
    const char* name;
    std::vector<std::function<void(GlobalEvents&)>> events;  // after the level's start, a frame apart
    const char* line;                          // the outcome part of the line, or "" for none yet
  };
  auto finished = [](GlobalEvents& e) { e.OnLevelFinished.Raise(); };
  auto failed = [](GlobalEvents& e) { e.OnLevelFailed.Raise(); };
  auto resurrected = [](GlobalEvents& e) { e.OnResurrectPlayer.Raise(); };
  auto restarted = [](GlobalEvents& e) { e.OnLevelStarted.Raise(); };
  const Case cases[] = {
      {"won", {finished}, " won: "},
      {"won after a continue", {failed, resurrected, finished}, " won after a continue: "},
      {"lost, still waiting for a continue", {failed}, ""},
      {"lost, then restarted", {failed, restarted}, " lost: "},
      {"lost again after a continue", {failed, resurrected, failed, restarted}, " lost after a continue: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps the events and continues of one from counting in the next.
    TestEngine engine;
    // Made before the level's start is raised, since it could not hear an event that came earlier.
    LevelReport report(engine.Get());
    GlobalEvents& events = GlobalEvents::Of(engine.Get());
    ::testing::internal::CaptureStdout();
    events.OnLevelStarted.Raise();
    for (const auto& raise : c.events) {
      raise(events);
      engine.Step();
      report.AfterFrame();
    }
    // Gives the report its frames after the end, so that a line it holds back is still captured.
    for (int i = 0; i < LevelReport::FRAMES_AFTER_END; ++i) report.AfterFrame();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // An empty string begins with its terminator, so this is false for the case that expects no
    // line yet.
    if (*c.line) {
      // The colon tells the outcomes apart: " lost: " does not occur in " lost after a continue:
      // ".
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
      // The first and last places of the mark are the same only when it occurs once.
      EXPECT_EQ(out.find("[level]"), out.rfind("[level]")) << "one line:\n" << out;
    } else {
      EXPECT_EQ(out.find("[level]"), std::string::npos) << out;
      ::testing::internal::CaptureStdout();
      report.Finish();
      EXPECT_NE(::testing::internal::GetCapturedStdout().find(" lost: "), std::string::npos) << "the run's end makes it final";
    }
  }
}
