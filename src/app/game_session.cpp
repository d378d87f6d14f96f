#include "app/game_session.h"

#include "app/game_layers.h"
#include "flow/play_check.h"
#include "platform/ads/test_ad_network.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/random.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings_store.h"

namespace {
constexpr float HEADLESS_ADVERT_SECONDS = 1.5f;
}

GameSession::GameSession(const Options& options) : _options(options) {
  Log::SetLevel(options.logLevel);
  EngineSettings settings;
  settings.contentDir = options.contentDir;
  settings.screenWidth = options.windowWidth;
  settings.screenHeight = options.windowHeight;
  _engine = std::make_unique<Engine>(settings);
  RegisterGameLayers(*_engine);
  ConfigureTestAdNetwork(*_engine, options.ads);
  if (options.headless) {
    // Headless runs keep moving: a shorter advert than a person sees.
    TestAdNetworkSettings ads = TestAdNetwork::DefaultSettings(*_engine);
    ads.videoLength = HEADLESS_ADVERT_SECONDS;
    TestAdNetwork::SetDefaultSettings(*_engine, ads);
  }
  Random::Seed(*_engine, options.seed);
  Application::SetPersistentDataPath(*_engine, DataDir());
  PlayerPrefs::Use(*_engine, SettingsStore::OpenOrFallBack(DataDir()));
}

std::filesystem::path GameSession::DataDir() const {
  return _options.dataDir.empty() ? SettingsStore::DefaultDataDir() : std::filesystem::path(_options.dataDir);
}

// Defined here because the header only declares Engine, and unique_ptr needs the whole type to
// delete it.
GameSession::~GameSession() = default;

bool GameSession::Start() {
  // The game plays nothing that --check-content refuses: broken content fails here, with the
  // check's own words, not in the middle of a level. The browser's content is the one the site was
  // built with, which the suite checks; checking it again here would fetch every late file first.
  const std::vector<std::string> problems =
      Resources::PACKED_IN_BUILD ? std::vector<std::string>{} : PlayCheck::CheckContent(_engine->GetResources());
  if (!problems.empty()) {
    for (const std::string& p : problems) Log::Error(p);
    Log::Error(std::to_string(problems.size()) + " problem" + (problems.size() == 1 ? "" : "s") + " in the content " +
               OneLine(_engine->GetResources().ContentDir().string()) + ": the game does not start");
    return false;
  }
  if (!_engine->GetSceneManager().LoadScene(STARTUP_SCENE)) {
    Log::Error(std::string("the start-up scene ") + STARTUP_SCENE + " cannot be loaded");
    return false;
  }
  _engine->GetSceneManager().ApplyPendingLoad();
  return true;
}
