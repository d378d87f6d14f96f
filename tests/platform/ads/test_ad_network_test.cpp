/*
 * Runs the test ad network inside an engine and checks which notices it sends, in what order and
 * when. A test configures the network, attaches a log to it, starts it with Init, then advances
 * the engine and compares the recorded names and times. Times are real seconds since start-up, so
 * the expected ones are sums of the configured delays.
 */
#include "platform/ads/test_ad_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/time.h"
#include "support/test_engine.h"

namespace {
// The notices a network sends, with the real time each came at.
struct NoticeLog {
  struct Notice {
    std::string what;
    double at;  // real seconds since start-up
  };
  std::vector<Notice> notices;

  // The handlers keep the address of this log and a reference to the engine, so both must still
  // exist whenever a notice is sent.
  void Listen(Engine& engine, TestAdNetwork& network) {
    auto record = [this, &engine](std::string what) { notices.push_back({std::move(what), Time::RealtimeSinceStartup(engine)}); };
    // Makes a handler that accepts whatever arguments its notice carries and records only the
    // name, so one helper serves notices of different signatures.
    auto as = [record](const char* what) { return [record, what](const auto&...) { record(what); }; };
    RewardedVideoNotices n;
    n.opened = as("opened");
    n.clicked = as("clicked");
    n.closed = as("closed");
    n.availabilityChanged = [record](bool available) { record(available ? "available" : "unavailable"); };
    n.started = as("started");
    n.ended = as("ended");
    n.rewarded = as("rewarded");
    n.showFailed = [record](const AdError& e) { record("failed " + e.ToString()); };
    network.SetRewardedVideoNotices(std::move(n));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Notice& n : notices) out.push_back(n.what);
    return out;
  }
  // Gives the time of the first notice of that name. NAN for a missing one makes a comparison with
  // EXPECT_NEAR fail, and lets a test ask for absence.
  double At(const std::string& what) const {
    for (const Notice& n : notices)
      if (n.what == what) return n.at;
    return NAN;
  }
};

// The log is a base class, so it is built before the engine member and destroyed after it.
class TestAdNetworkTest : public ::testing::Test, protected NoticeLog {
 protected:
  // Settings and listeners go in before Init, so that loading starts with the right delays and no
  // early notice is missed.
  void Start(TestAdNetworkSettings settings) {
    network = &engine.Get().Service<TestAdNetwork>();
    network->Configure(settings);
    Listen(engine.Get(), *network);
    network->Init("key");
  }

  TestEngine engine;
  TestAdNetwork* network = nullptr;
};

// Short delays shared by the tests: one second to load, three of video, and half a second from its
// end to the closing.
TestAdNetworkSettings With(TestAdMode mode) {
  TestAdNetworkSettings s;
  s.mode = mode;
  s.loadDelay = 1;
  s.videoLength = 3;
  s.closeDelay = 0.5f;
  s.skipAfter = 1;
  return s;
}
}  // namespace

TEST_F(TestAdNetworkTest, PlaysAWatchedVideoOnRealTimeWhateverTheTimeScale) {
  Start(With(TestAdMode::Watch));
  // At a quarter of the speed, a load counted in scaled time would take four real seconds, and the
  // check at 1.1 s would fail.
  Time::SetTimeScale(engine.Get(), 0.25f);
  engine.Advance(0.9f);
  EXPECT_FALSE(network->IsRewardedVideoAvailable());
  engine.Advance(0.2f);
  ASSERT_TRUE(network->IsRewardedVideoAvailable());
  const double shownAt = Time::RealtimeSinceStartup(engine.Get());
  network->ShowRewardedVideo();
  engine.Advance(5);

  // Showing uses the video up, so it becomes unavailable before it opens. The last notice is the
  // next video, loaded after the closing.
  EXPECT_EQ(Names(), (std::vector<std::string>{"available", "unavailable", "opened", "started", "rewarded", "ended",
                                                "closed", "available"}));
  // Notices are expected to the nearest frame; the small extra covers rounding.
  const double frame = engine.FrameTime() + 1e-6;
  EXPECT_NEAR(At("available"), 1.0, frame);
  EXPECT_NEAR(At("started"), shownAt, frame);
  EXPECT_NEAR(At("rewarded"), shownAt + 3, frame);
  EXPECT_NEAR(At("closed"), shownAt + 3.5, frame);
  // The sum is 3 s of video, 0.5 s to close and 1 s to load the next. Shown at 1.1 s, that gives
  // the reward near 4.1, the closing near 4.6 and the new video near 5.6.
  EXPECT_NEAR(notices.back().at, shownAt + 4.5, frame);
  EXPECT_TRUE(network->IsRewardedVideoAvailable());
}

TEST_F(TestAdNetworkTest, ClosingBeforeTheEndGivesNoReward) {
  Start(With(TestAdMode::Watch));
  engine.Advance(1.1f);
  network->ShowRewardedVideo();
  engine.Advance(1);
  ASSERT_TRUE(network->IsShowing());
  // Closes about one second into a three-second video. The five seconds that follow outlast the
  // rest of it, so a reward still pending would show up in the list.
  network->Close();
  engine.Advance(5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"available", "unavailable", "opened", "started", "closed", "available"}));
  EXPECT_FALSE(network->IsShowing());
}

TEST(TestAdNetworkModes, DecideWhatARequestGets) {
  struct Case {
    TestAdMode mode;
    std::vector<std::string> notices;
  };
  // A show that fails sends no "unavailable" and leaves the video ready, while the modes without
  // ads send nothing until they are asked to show one.
  const Case cases[] = {
      {TestAdMode::Skip, {"available", "unavailable", "opened", "started", "closed", "available"}},
      {TestAdMode::Fail, {"available", "failed 520: Show Fail - Internal error"}},
      {TestAdMode::None, {"failed 509: Show Fail - No ads to show"}},
      {TestAdMode::Editor, {"failed 509: Show Fail - No ads to show"}},
  };
  for (const Case& c : cases) {
    // Each case has its own engine, since the network is a service of the engine and would carry
    // its state into the next case.
    TestEngine caseEngine;
    TestAdNetwork& net = caseEngine.Get().Service<TestAdNetwork>();
    net.Configure(With(c.mode));
    NoticeLog log;
    log.Listen(caseEngine.Get(), net);
    net.Init("key");
    caseEngine.Advance(1.1f);
    net.ShowRewardedVideo();
    caseEngine.Advance(6);
    EXPECT_EQ(log.Names(), c.notices) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(net.IsRewardedVideoAvailable(), c.mode != TestAdMode::None && c.mode != TestAdMode::Editor);
  }
}

// Init is left out on purpose; three seconds is three times the load delay, so a load that had
// begun would be finished.
TEST_F(TestAdNetworkTest, NothingLoadsBeforeTheServiceIsStarted) {
  network = &engine.Get().Service<TestAdNetwork>();
  network->Configure(With(TestAdMode::Watch));
  engine.Advance(3);
  EXPECT_FALSE(network->IsRewardedVideoAvailable());
}

TEST_F(TestAdNetworkTest, APausedAppHoldsTheVideo) {
  Start(With(TestAdMode::Watch));
  engine.Advance(1.1f);
  network->ShowRewardedVideo();
  engine.Advance(1);
  // Only the network is told of the pause. The engine goes on stepping and real time runs on, so
  // the network itself has to leave the ten seconds out.
  network->OnApplicationPause(true);
  engine.Advance(10);
  EXPECT_TRUE(std::isnan(At("rewarded")));
  const double resumedAt = Time::RealtimeSinceStartup(engine.Get());
  network->OnApplicationPause(false);
  engine.Advance(3);
  // One of the three seconds had played before the pause, so two remain after it.
  EXPECT_NEAR(At("rewarded"), resumedAt + 2, engine.FrameTime() + 1e-6);
}

TEST(ConfigureTestAdNetwork, TakesTheCommandLineWords) {
  const std::pair<const char*, TestAdMode> words[] = {
      {"watch", TestAdMode::Watch}, {"skip", TestAdMode::Skip},     {"fail", TestAdMode::Fail},
      {"none", TestAdMode::None},   {"editor", TestAdMode::Editor},
  };
  for (const auto& [word, mode] : words) {
    TestEngine engine;
    EXPECT_TRUE(ConfigureTestAdNetwork(engine.Get(), word)) << word;
    EXPECT_EQ(TestAdNetwork::DefaultSettings(engine.Get()).mode, mode) << word;
    EXPECT_EQ(engine.Get().Service<TestAdNetwork>().Settings().mode, mode) << word;
    // A second engine must still have the mode of freshly made settings, which shows that the word
    // is kept per engine and not for the whole process.
    TestEngine next;
    EXPECT_EQ(next.Get().Service<TestAdNetwork>().Settings().mode, TestAdNetworkSettings().mode)
        << word << ": another engine keeps its own";
  }
  TestEngine engine;
  EXPECT_TRUE(ConfigureTestAdNetwork(engine.Get(), "editor"));
  // Words match exactly, so a capital letter or an empty word is refused, and a refused word
  // leaves the earlier choice in place.
  EXPECT_FALSE(ConfigureTestAdNetwork(engine.Get(), "Watch"));
  EXPECT_FALSE(ConfigureTestAdNetwork(engine.Get(), ""));
  EXPECT_EQ(TestAdNetwork::DefaultSettings(engine.Get()).mode, TestAdMode::Editor);
}
