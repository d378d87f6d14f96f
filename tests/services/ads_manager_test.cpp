/*
 * Sends requests for rewarded adverts through the manager to a test network with fixed timings,
 * and checks which callbacks run, what is raised as events and what is logged. The order of setup
 * matters: the network is configured first, then the manager is started, and the clock is moved
 * past the first load before an advert is asked for. The event log subscribes before the manager
 * starts, so it also catches the earliest notices. Time moves only when a test advances the
 * engine, so a whole video passes within one call.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "flow/game_logic_helper.h"
#include "platform/ads/test_ad_network.h"
#include "support/test_engine.h"

namespace {
// Everything the manager reports on the engine's advert events and bus, as text.
struct AdEventLog {
  std::vector<std::string> lines;
  // Kept apart from lines, so tests can compare the advert events and the bus values separately.
  std::vector<bool> bus;

  explicit AdEventLog(Engine& engine) {
    AdsManager::AdEvents& ads = AdsManager::Events(engine);
    _subscriptions.Add(ads.VideoAdsAvailable.Connect<&AdEventLog::Available>(this));
    _subscriptions.Add(ads.RewardedAdStartWatching.Connect<&AdEventLog::Started>(this));
    _subscriptions.Add(ads.RewardedAdWasWatched.Connect<&AdEventLog::Watched>(this));
    _subscriptions.Add(ads.RewardedAdClosed.Connect<&AdEventLog::Closed>(this));
    _subscriptions.Add(ads.RewardedAdWasClicked.Connect<&AdEventLog::Clicked>(this));
    _subscriptions.Add(GlobalEvents::Of(engine).RewardedVideoAvailabilityChangedEvent.Connect<&AdEventLog::Bus>(this));
  }
  // The subscriptions hold this object's address, so a copy would leave them pointing at the
  // original.
  AdEventLog(const AdEventLog&) = delete;
  AdEventLog& operator=(const AdEventLog&) = delete;
  void Available(AdsManager::AdType type, AdsManager::AdPlacement p, bool available) {
    // Gives for example "available Rewarded StoreEarnCoins true", the form in which the tests
    // spell out what they expect.
    lines.push_back("available " + std::string(ToString(type)) + " " + std::string(ToString(p)) +
                    (available ? " true" : " false"));
  }
  void Started(AdsManager::AdPlacement p) { lines.push_back("started " + std::string(ToString(p))); }
  void Watched(AdsManager::AdPlacement p) { lines.push_back("watched " + std::string(ToString(p))); }
  void Closed(AdsManager::AdPlacement p) { lines.push_back("closed " + std::string(ToString(p))); }
  void Clicked(AdsManager::AdPlacement p) { lines.push_back("clicked " + std::string(ToString(p))); }
  void Bus(bool available) { bus.push_back(available); }

  // Declared last and so destroyed first, while lines and bus still exist.
  Subscriptions _subscriptions;
};

// One set of timings for all modes. A watched video takes 2 s and closes 0.5 s later, 2.5 s in
// all, so the tests that advance 4 s or more after a request see it through to the end.
TestAdNetworkSettings With(TestAdMode mode) {
  TestAdNetworkSettings s;
  s.mode = mode;
  s.loadDelay = 0.5f;
  s.videoLength = 2;
  s.closeDelay = 0.5f;
  s.skipAfter = 1;
  return s;
}

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() : engine(TestEngine::Fixtures() / "services") {}

  // Starts the manager on a network in `mode` and waits until its first video could have loaded.
  void Start(TestAdMode mode) {
    network().Configure(With(mode));
    AdsManager::Init(engine.Get());
    // Just past the load delay of 0.5 s.
    engine.Advance(0.6f);
  }
  TestAdNetwork& network() { return engine.Get().Service<TestAdNetwork>(); }
  // The callback refers to the counter instead of copying it, so the counter must outlive the
  // request that holds the callback.
  AdsManager::Callback Count(int& counter) {
    return [&counter] { ++counter; };
  }

  TestEngine engine;
  // Must stay below engine: members are built in order of declaration, and this one subscribes to
  // the engine's events.
  AdEventLog events{engine.Get()};
  int success = 0;
  int fail = 0;
};
}  // namespace

TEST(AdsManagerOutcome, TheFirstOutcomeDecidesAndLaterNoticesPayNothing) {
  struct Case {
    TestAdMode mode;
    int success;
    int fail;
    std::vector<std::string> events;
  };
  // The rows show how far each mode gets. Watch goes through all four events, Skip closes without
  // "watched", Fail never reaches "started", and None already reports that no video is available.
  // In every row exactly one of the two callbacks runs, once.
  const Case cases[] = {
      {TestAdMode::Watch, 1, 0, {"available Rewarded StoreEarnCoins true", "started StoreEarnCoins", "watched StoreEarnCoins", "closed StoreEarnCoins"}},
      {TestAdMode::Skip, 0, 1, {"available Rewarded StoreEarnCoins true", "started StoreEarnCoins", "closed StoreEarnCoins"}},
      {TestAdMode::Fail, 0, 1, {"available Rewarded StoreEarnCoins true"}},
      {TestAdMode::None, 0, 1, {"available Rewarded StoreEarnCoins false"}},
  };
  for (const Case& c : cases) {
    // Each case needs its own engine, or the manager and log of the previous mode would carry
    // over.
    TestEngine caseEngine(TestEngine::Fixtures() / "services");
    AdEventLog log(caseEngine.Get());
    TestAdNetwork& net = caseEngine.Get().Service<TestAdNetwork>();
    net.Configure(With(c.mode));
    AdsManager::Init(caseEngine.Get());
    caseEngine.Advance(0.6f);
    int paid = 0, failed = 0;
    AdsManager::WatchRewardedAd(caseEngine.Get(), AdsManager::AdPlacement::StoreEarnCoins, [&] { ++paid; }, [&] { ++failed; });
    caseEngine.Advance(4);
    EXPECT_EQ(paid, c.success) << static_cast<int>(c.mode);
    EXPECT_EQ(failed, c.fail) << static_cast<int>(c.mode);
    EXPECT_EQ(log.lines, c.events) << static_cast<int>(c.mode);

    // Nothing is pending any more: a late reward or close (closed then rewarded) calls nobody.
    net.Notices().rewarded(AdPlacementRecord{});
    net.Notices().closed();
    EXPECT_EQ(paid, c.success);
    EXPECT_EQ(failed, c.fail);
  }
}

TEST_F(AdsManagerTest, ANoticeOfAManagerThatIsGoneIsDropped) {
  Start(TestAdMode::Watch);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::VictoryDouble, Count(success));
  // The manager goes while its request is still pending; the time that follows is long enough for
  // the video to end, yet the reward must not reach the callback.
  Destroy(&AdsManager::Instance(engine.Get())->GetSceneObject());
  engine.Advance(4);
  EXPECT_EQ(success, 0);
}

TEST_F(AdsManagerTest, WithNoVideoTheFailureRunsAtOnce) {
  Start(TestAdMode::None);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::LoseContinue, Count(success), Count(fail));
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(success, 0);
  // Every current caller passes no failure callback.
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::LoseContinue, Count(success));
  // Both requests failed at once, so neither may still be waiting when a reward arrives. If one
  // had stayed pending, this notice would pay it and success would become 1.
  network().Notices().rewarded(AdPlacementRecord{});
  EXPECT_EQ(success, 0);
  EXPECT_EQ(fail, 1);
}

TEST_F(AdsManagerTest, OneRewardPaysEveryPendingRequestUnderTheLastPlacement) {
  Start(TestAdMode::Watch);
  int first = 0, second = 0;
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::VictoryDouble, Count(first), Count(fail));
  // The second request joins the first before the video has started. Both callbacks stay pending,
  // but the placement is replaced, so everything from "started" onwards is reported under
  // NewWeapon.
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::NewWeapon, Count(second));
  engine.Advance(4);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"available Rewarded VictoryDouble true", "available Rewarded NewWeapon true",
                                                    "started NewWeapon", "watched NewWeapon", "closed NewWeapon"}));
  // A single reward notice reached the manager, so the two payments come from one video and not
  // from two.
  EXPECT_EQ(engine.Log().Matching("RewardedVideoAdRewardedEvent ").size(), 1u);
}

TEST_F(AdsManagerTest, AClickIsReportedUnderTheRequestsPlacement) {
  Start(TestAdMode::Watch);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::StoreUnlockSelected, Count(success));
  // The notice carries an empty record, so the placement reported can only come from the request
  // the manager remembers.
  network().Notices().clicked(AdPlacementRecord{});
  EXPECT_EQ(events.lines.back(), "clicked StoreUnlockSelected");
}

TEST_F(AdsManagerTest, AFailedShowIsLoggedWithTheServicesError) {
  Start(TestAdMode::Fail);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::NewSpecialWeapon, Count(success), Count(fail));
  engine.Step();
  EXPECT_EQ(fail, 1);
  EXPECT_TRUE(engine.Log().Contains("RewardedVideoAdShowFailedEvent: 520: Show Fail - Internal error"));
}

TEST_F(AdsManagerTest, TheEditorGrantsTheAdvertWithoutAVideo) {
  Start(TestAdMode::Editor);
  EXPECT_TRUE(AdsManager::IsRewardedAvailable(engine.Get()));
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::StoreUnlockRandom, Count(success), Count(fail));
  // The grant doesn't come inside the call itself: the count is still 0 here and becomes 1 only
  // after time has passed.
  EXPECT_EQ(success, 0);
  engine.Advance(0.02f);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 0);
  // No availability, start or close is reported in this mode, only the reward.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"watched StoreUnlockRandom"}));
  EXPECT_FALSE(network().IsShowing());
}

namespace {
struct PausedCase {
  TestAdMode mode;
  int success, fail;
};
// Takes the engine, counters and Start from the fixture, and the mode with its expected counts
// from the parameter.
class AdsWhilePausedTest : public AdsManagerTest, public ::testing::WithParamInterface<PausedCase> {};
}  // namespace

// The reward windows pause the game; what the advert pays (or fails) comes in real time.
TEST_P(AdsWhilePausedTest, AnAdvertAskedForWhileTheGameIsPausedEnds) {
  Start(GetParam().mode);
  // The pause comes after Start, so the video loads while the game still runs and only the advert
  // itself has to finish during the pause.
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::VictoryDouble, Count(success), Count(fail));
  engine.Advance(5);
  EXPECT_EQ(success, GetParam().success);
  EXPECT_EQ(fail, GetParam().fail);
}

// In each row success and fail add up to 1: whichever way the advert ends, exactly one callback
// runs, so a window waiting for it isn't left hanging.
INSTANTIATE_TEST_SUITE_P(EveryMode, AdsWhilePausedTest,
                         ::testing::Values(PausedCase{TestAdMode::Watch, 1, 0}, PausedCase{TestAdMode::Skip, 0, 1},
                                           PausedCase{TestAdMode::Fail, 0, 1}, PausedCase{TestAdMode::None, 0, 1},
                                           PausedCase{TestAdMode::Editor, 1, 0}));

TEST_F(AdsManagerTest, TheAvailabilityNoticeRaisesTheBusWithTheAvailabilityAskedAfresh) {
  Start(TestAdMode::None);
  // The notice claims a video although the network in this mode has none. The log repeats the
  // claim, but the bus carries false, because the manager asks the network again.
  network().Notices().availabilityChanged(true);
  EXPECT_TRUE(engine.Log().Contains("RewardedVideoAvailabilityChangedEvent True"));
  EXPECT_EQ(events.bus, std::vector<bool>{false});
}

TEST_F(AdsManagerTest, ThePollRaisesTheBusOncePerChange) {
  // Start isn't used here: the clock must still be at zero, so that the load at 0.5 s and the
  // first poll both fall within the advance below.
  network().Configure(With(TestAdMode::Watch));
  GameLogicHelper::Init(engine.Get());
  // The load at 0.5 s: the service's notice, then the poll at 1 s; then nothing while it stays.
  engine.Advance(4);
  EXPECT_EQ(events.bus, (std::vector<bool>{true, true}));
  // The bus was raised twice but this line is logged once: the service's notice writes it and the
  // poll doesn't.
  EXPECT_EQ(engine.Log().Matching("RewardedVideoAvailabilityChangedEvent ").size(), 1u);

  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::VictoryDouble, Count(success));
  engine.Advance(1);
  // Showing the video uses it up, and the bus again hears of the change twice. After 1 s the 2 s
  // video is still running, so no new one has been loaded.
  EXPECT_EQ(events.bus, (std::vector<bool>{true, true, false, false}));
}

TEST_F(AdsManagerTest, AnApplicationPauseHoldsTheVideoBeingWatched) {
  Start(TestAdMode::Watch);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::VictoryDouble, Count(success));
  // Half of the 2 s video has been watched when the pause begins.
  engine.Advance(1);
  engine.Get().NotifyApplicationPause(true);
  engine.Advance(5);
  EXPECT_EQ(success, 0);
  engine.Get().NotifyApplicationPause(false);
  // The 5 s of pause don't count: 1 s before and 1.1 s after make 2.1 s, just past the video's
  // length. Had the video run on during the pause, success would already have been 1 above.
  engine.Advance(1.1f);
  EXPECT_EQ(success, 1);
}
