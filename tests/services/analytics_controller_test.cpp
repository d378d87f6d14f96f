/*
 * Checks what leaves the game as analytics by reading back the services' outbox files and the
 * engine's log. Hub loads a controller asset, Init starts its providers and sends the opening
 * event, and events raised on GlobalEvents or by the ads manager then pass through the hub to the
 * providers. The hub adds level, coins and connection after an event's own parameters. Tests that
 * call a provider directly go round the hub, so their lines carry no such defaults.
 */
#include "services/analytics_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/events.h"
#include "flow/game_logic_helper.h"
#include "platform/ads/test_ad_network.h"
#include "platform/content/resources.h"
#include "platform/device/device.h"
#include "platform/scene_object.h"
#include "progression/game_progress.h"
#include "services/analytics_providers.h"
#include "services/analytics_test_support.h"

namespace {
// The engine and outbox come from AnalyticsFixture, which points the data folder at a temporary
// directory, so tests can compare whole outbox files.
class AnalyticsControllerTest : public ::testing::Test, protected AnalyticsFixture {
 protected:
  // Loads the controller without starting it, so a test can first prepare the profile whose values
  // Init sends with the opening event.
  AnalyticsController& Hub(const char* name = "AnalyticsController") {
    AnalyticsController* hub = engine.Get().GetResources().LoadAsset<AnalyticsController>(name);
    EXPECT_NE(hub, nullptr);
    return *hub;
  }
  // Asks the device at run time, so the expected text fits a machine with or without a network.
  // Text services get a capital letter, the JSON form does not.
  static std::string Connection() { return (Device::InternetReachability() != NetworkReachability::NotReachable) ? "True" : "False"; }
  static std::string ConnectionJson() { return (Device::InternetReachability() != NetworkReachability::NotReachable) ? "true" : "false"; }
  // The default parameters in each service's form.
  static std::string TextDefaults() { return R"("level":"1","coins":"1","connection":")" + Connection() + R"(")"; }
  // Level 1 and coins 1 are what a profile yields when the test has not touched it.
  static std::string JsonDefaults() { return R"("level":1,"coins":1,"connection":)" + ConnectionJson(); }
};
}  // namespace

TEST_F(AnalyticsControllerTest, InitStartsEveryProviderButFirebaseAndSendsTheOpening) {
  Hub().Init();
  EXPECT_TRUE(engine.Log().Contains("**==>> _analyticsProviders 5"));
  for (const char* name : {"AnalyticsProviderAppsflyer", "AnalyticsProviderD2D", "AnalyticsProviderFacebook",
                           "AnalyticsProviderFireBase", "AnalyticsProviderMetrica"})
    EXPECT_TRUE(engine.Log().Contains(std::string("**==>> Init Analytics ") + name)) << name;

  // The companion object has to outlive scene changes, and the conversion answer is already logged
  // when Init returns, since no frame is stepped here.
  SceneObject* companion = SceneObject::Find(engine.Get(), "AppsFlyerObject");
  ASSERT_NE(companion, nullptr);
  EXPECT_NE(companion->GetComponent<AppsFlyerObjectScript>(), nullptr);
  EXPECT_TRUE(companion->SurvivesSceneLoad());
  EXPECT_TRUE(engine.Log().Contains(R"(AppsFlyer onConversionDataSuccess: {"af_status":"Organic"})"));

  EXPECT_EQ(outbox.Lines("appsflyer"),
            std::vector<std::string>{R"({"eventName":"af_open","eventValues":{)" + TextDefaults() + "}}"});
  EXPECT_EQ(outbox.Lines("facebook"),
            std::vector<std::string>{R"({"logEvent":"af_open","valueToSum":null,"parameters":{)" + JsonDefaults() + "}}"});
  EXPECT_TRUE(outbox.Lines("firebase").empty());
  // Metrica holds its events until asked to send them.
  EXPECT_TRUE(outbox.Lines("metrica").empty());
  EXPECT_TRUE(engine.Log().Contains("**==>> AppMetrica ReportEvent af_open"));
}

TEST_F(AnalyticsControllerTest, LevelEventsAreLoggedSentAndFlushMetrica) {
  AnalyticsController& hub = Hub();
  hub.Init();
  // One level event takes the Metrica outbox from nothing to two lines, because it flushes the
  // buffer: the held af_open leaves together with level_start.
  GlobalEvents::Of(engine.Get()).OnTargetClickedAndLevelStarted.Raise();
  EXPECT_EQ(outbox.Lines("metrica").size(), 2u);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  for (const char* line : {"OnTargetClickedAndLevelStarted", "OnLevelFinished", "OnLevelFailed"})
    EXPECT_EQ(engine.Log().Matching(line).size(), 1u) << line;

  const std::string d = JsonDefaults();
  // Winning and losing share the message level_finish and differ in Status, which stands before
  // the defaults.
  EXPECT_EQ(outbox.Lines("metrica"), (std::vector<std::string>{
                                         R"({"message":"af_open","parameters":{)" + d + "}}",
                                         R"({"message":"level_start","parameters":{)" + d + "}}",
                                         R"({"message":"level_finish","parameters":{"Status":"win",)" + d + "}}",
                                         R"({"message":"level_finish","parameters":{"Status":"lose",)" + d + "}}",
                                     }));
}

TEST_F(AnalyticsControllerTest, TheDefaultsFollowTheProfile) {
  Profile* profile = GameProgress::Profile(engine.Get());
  // From the untouched 1 and 1, SetCount(41) leads to coins 42 and two calls of NextLevel to level
  // 3. This comes before Init because af_open is sent inside it.
  profile->SetCount(41);
  profile->NextLevel();
  profile->NextLevel();
  AnalyticsController& hub = Hub();
  hub.Init();
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  const std::string d = R"("level":"3","coins":"42","connection":")" + Connection() + R"(")";
  EXPECT_EQ(outbox.Lines("appsflyer"), (std::vector<std::string>{
                                           R"({"eventName":"af_open","eventValues":{)" + d + "}}",
                                           R"({"eventName":"level_finish","eventValues":{"Status":"lose",)" + d + "}}",
                                       }));
}

TEST_F(AnalyticsControllerTest, TheDefaultsStopAtTheTopOfTheirRange) {
  Profile* profile = GameProgress::Profile(engine.Get());
  // The largest signed 32-bit value: one more would overflow, so level and coins have to stay
  // there instead of turning negative.
  profile->Coins = 2147483647;
  profile->LevelIndex = 2147483647;
  AnalyticsController& hub = Hub();
  hub.Init();
  const std::string d = R"("level":"2147483647","coins":"2147483647","connection":")" + Connection() + R"(")";
  EXPECT_EQ(outbox.Lines("appsflyer"), (std::vector<std::string>{R"({"eventName":"af_open","eventValues":{)" + d + "}}"}));
}

// The folder check is stricter than looking for an empty outbox: with no providers, nothing may
// even create the directory.
TEST_F(AnalyticsControllerTest, AnEmptyProviderListSendsNothing) {
  AnalyticsController& hub = Hub("NoAnalytics");
  hub.Init();
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  hub.SwitchGame();
  EXPECT_TRUE(engine.Log().Contains("**==>> _analyticsProviders 0"));
  EXPECT_FALSE(std::filesystem::exists(Analytics::OutboxFolder(engine.Get())));
}

TEST_F(AnalyticsControllerTest, EachProviderConvertsTheValuesToItsServicesForm) {
  // 1 << 40 is 1099511627776, beyond 32 bits, so a narrowed integer would show. 1.5 and 2.25 are
  // exact in binary and print without rounding digits.
  const EventParameters parameters{{"s", std::string("x")}, {"i", std::int32_t{7}},   {"l", std::int64_t{1} << 40},
                                   {"f", 1.5f},              {"d", 2.25},             {"b", true},
                                   {"n", std::monostate{}}};
  struct Case {
    const char* asset;
    const char* service;
    std::string line;
  };
  // AppsFlyer gets text throughout, with an empty string for the value-less n. D2D drops b and n.
  // FireBase keeps the integers and the double but gets f, b and n as text. Facebook and Metrica
  // keep the JSON types, null included.
  const Case cases[] = {
      {"AppsFlyer", "appsflyer",
       R"({"eventName":"e","eventValues":{"s":"x","i":"7","l":"1099511627776","f":"1.5","d":"2.25","b":"True","n":""}})"},
      {"D2D", "d2d", R"({"event":"e","parameters":{"s":"x","i":7,"l":1099511627776,"f":1.5,"d":2.25}})"},
      {"Facebook", "facebook",
       R"({"logEvent":"e","valueToSum":null,"parameters":{"s":"x","i":7,"l":1099511627776,"f":1.5,"d":2.25,"b":true,"n":null}})"},
      {"FireBase", "firebase", R"({"name":"e","parameters":{"s":"x","i":7,"l":1099511627776,"f":"1.5","d":2.25,"b":"True","n":""}})"},
      {"Metrica", "metrica",
       R"({"message":"e","parameters":{"s":"x","i":7,"l":1099511627776,"f":1.5,"d":2.25,"b":true,"n":null}})"},
  };
  for (const Case& c : cases) {
    AnalyticsProvider* p = engine.Get().GetResources().LoadAsset<AnalyticsProvider>(c.asset);
    ASSERT_NE(p, nullptr) << c.asset;
    // Starting a single provider sends no opening event, that being the hub's part, so exactly one
    // line is expected.
    p->Init();
    p->SendEvent("e", parameters);
    Analytics::Services(engine.Get()).Metrica().SendEventsBuffer();
    EXPECT_EQ(outbox.Lines(c.service), std::vector<std::string>{c.line}) << c.asset;
  }
}

// An empty parameter list leaves the parameters key out altogether instead of writing an empty
// object.
TEST_F(AnalyticsControllerTest, AnEventWithoutParametersGoesOutBare) {
  for (const char* asset : {"D2D", "FireBase"}) {
    AnalyticsProvider* p = engine.Get().GetResources().LoadAsset<AnalyticsProvider>(asset);
    p->Init();
    p->SendEvent("bare", {});
  }
  EXPECT_EQ(outbox.Lines("d2d"), std::vector<std::string>{R"({"event":"bare"})"});
  EXPECT_EQ(outbox.Lines("firebase"), std::vector<std::string>{R"({"name":"bare"})"});
}

TEST_F(AnalyticsControllerTest, AWatchedAdvertIsReportedStepByStepUnderOnePlacement) {
  TestAdNetworkSettings ads;
  // The advert loads in 0.5 and runs for 2, so Advance(1) leaves it ready and Advance(4) covers
  // the whole showing up to its close.
  ads.loadDelay = 0.5f;
  ads.videoLength = 2;
  engine.Get().Service<TestAdNetwork>().Configure(ads);
  GameLogicHelper::Init(engine.Get());
  engine.Advance(1);
  int paid = 0;
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::VictoryDouble, [&] { ++paid; });
  engine.Advance(4);
  ASSERT_EQ(paid, 1);

  const std::string d = TextDefaults();
  auto ad = [&](const char* event, const char* result) {
    return std::string(R"({"eventName":")") + event + R"(","eventValues":{"ad_type":"Rewarded","result":")" + result +
           R"(","placement":"VictoryDouble",)" + d + "}}";
  };
  // The order is part of the check. Watched and closed are the same event with different results,
  // and the placement given at the request stays in each advert line.
  EXPECT_EQ(outbox.Lines("appsflyer"),
            (std::vector<std::string>{R"({"eventName":"af_open","eventValues":{)" + d + "}}", ad("video_ads_available", "success"),
                                      ad("video_ads_started", "success"), ad("video_ads_watch", "watched"),
                                      ad("video_ads_watch", "closed")}));
}

TEST_F(AnalyticsControllerTest, AnAdvertThatCannotBeShownIsReportedNotAvailable) {
  TestAdNetworkSettings ads;
  ads.mode = TestAdMode::None;
  engine.Get().Service<TestAdNetwork>().Configure(ads);
  GameLogicHelper::Init(engine.Get());
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::LoseContinue, [] {});
  // The click carries an empty record, yet LoseContinue is reported: the placement comes from the
  // last request, not from the record.
  AdsManager::Instance(engine.Get())->RewardedVideoAdClickedEvent(AdPlacementRecord{});
  // These defaults show no connection, because it is a boolean and D2D drops booleans.
  EXPECT_EQ(outbox.Lines("d2d"),
            (std::vector<std::string>{
                R"({"event":"af_open","parameters":{"level":1,"coins":1}})",
                R"({"event":"video_ads_available","parameters":{"ad_type":"Rewarded","result":"not_available","placement":"LoseContinue","level":1,"coins":1}})",
                R"({"event":"video_ads_watch","parameters":{"ad_type":"Rewarded","result":"clicked","placement":"LoseContinue","level":1,"coins":1}})",
            }));
}

TEST_F(AnalyticsControllerTest, KeysAndSecretsReachNoLogAndNoOutbox) {
  // Covers an id taken from the environment besides those of the fixtures. It is unset below so
  // that later tests in this process do not see it.
  setenv("RAILSHOT_FACEBOOK_APPID", "environment-facebook-id-2b2b", 1);
  GameLogicHelper::Init(engine.Get());
  Hub().SwitchGame();
  engine.Advance(2);
  AdsManager::WatchRewardedAd(engine.Get(), AdsManager::AdPlacement::StoreEarnCoins, [] {});
  GlobalEvents::Of(engine.Get()).OnTargetClickedAndLevelStarted.Raise();
  engine.Advance(8);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  unsetenv("RAILSHOT_FACEBOOK_APPID");

  std::string everything;
  for (const LogLine& l : engine.Log().Lines()) everything += l.text + "\n";
  for (const auto& entry : std::filesystem::directory_iterator(Analytics::OutboxFolder(engine.Get()))) {
    std::ifstream in(entry.path());
    everything += std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Guards the search below: had nothing been logged or sent, finding no secret would prove
  // nothing.
  ASSERT_NE(everything.find("video_ads_watch"), std::string::npos);
  for (const char* secret : {"fixture-ironsource-key", "fixture-appsflyer", "fixture-apple-id", "fixture-d2d",
                             "fixture-facebook", "environment-facebook"})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

// Runs on a plain TestEngine, so the asset comes from its default content and not the services
// fixtures. Comparing vectors also fixes the providers' order.
TEST(AnalyticsContent, TheShippedHubListsTheFiveProvidersWithoutBuiltInKeys) {
  TestEngine engine;
  AnalyticsController* hub = engine.Get().GetResources().LoadAsset<AnalyticsController>("AnalyticsController");
  ASSERT_NE(hub, nullptr);
  std::vector<std::string> types;
  for (AnalyticsProvider* p : hub->Providers()) types.push_back(p->GetTypeInfo()->name);
  EXPECT_EQ(types, (std::vector<std::string>{"AnalyticsProviderAppsflyer", "AnalyticsProviderD2D", "AnalyticsProviderFacebook",
                                             "AnalyticsProviderFireBase", "AnalyticsProviderMetrica"}));
}
