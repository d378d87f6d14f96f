/*
 * Starts an engine's managers once, connects handlers to the global events and polls the advert
 * availability. The state sits in one StartUp session object for each engine, whose methods only
 * forward to the static handlers. The enemy count arrives by an event and is kept there until a
 * win, when it sets the coins paid.
 */
#include "flow/game_logic_helper.h"

#include "core/saturating.h"
#include "flow/config.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "progression/game_data_manager.h"
#include "core/timers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "simulation/enemy_info.h"
#include "services/ads_manager.h"
#include "simulation/entity_manager.h"
#include "weapons/hidden_camera_beh.h"

namespace {
// The start-up's state in one engine, and the game-wide handlers it registered.
struct StartUp {
  explicit StartUp(Engine& e) : engine(e), events(GlobalEvents::Of(e)) {}
  void LevelFinished() { GameLogicHelper::OnLevelFinished(engine); }
  void TotalEnemiesWereCalculated(int count) { GameLogicHelper::OnTotalEnemiesWereCalculated(engine, count); }
  void EnemyWasKilled(EnemyInfo* obj) { GameLogicHelper::EnemyWasKilled(engine, obj); }

  Engine& engine;
  GlobalEvents& events;
  bool inited = false;
  GameLogicHelper::WindowManagerFactory windowManagerFactory = nullptr;
  int totalEnemies = 0;
  bool adsAvailable = false;
  Subscriptions subscriptions;
};
}  // namespace

void GameLogicHelper::SetWindowManagerFactory(Engine& engine, WindowManagerFactory factory) {
  // Has to be set before Init, which reads the factory a single time; with none set, start-up goes
  // on without creating a window manager.
  engine.Session<StartUp>().windowManagerFactory = factory;
}

int GameLogicHelper::TotalEnemiesOnLevel(Engine& engine) { return engine.Session<StartUp>().totalEnemies; }

void GameLogicHelper::Init(Engine& engine) {
  StartUp& startUp = engine.Session<StartUp>();
  if (startUp.inited) return;
  // Set before the work rather than after it, so that a call that comes back here during start-up
  // returns at once. GameLoader and TestLevelLauncher both call Init, and the second call does
  // nothing.
  startUp.inited = true;
  GameDataManager::Instance(engine);
  Log::Info("**==> GameLogicHelper");
  AdsManager::Init(engine);
  Log::Info("**==> ANALYTI");
  if (const GameConfig* config = GameConfig::GetGameConfig(engine); config && config->AnalyticsController())
    config->AnalyticsController()->Init();
  Log::Info("**==> ENTITY");
  EntityManager::Init(engine);
  Log::Info("**==> GUI");
  if (startUp.windowManagerFactory) startUp.windowManagerFactory(engine);
  Log::Info("**==> HIDDEN");
  HiddenCameraBeh::Init(engine);
  Log::Info("**==> EVENTS");
  startUp.subscriptions.Add(startUp.events.OnLevelFinished.Connect<&StartUp::LevelFinished>(&startUp));
  startUp.subscriptions.Add(
      startUp.events.OnTotalEnemiesWereCalculated.Connect<&StartUp::TotalEnemiesWereCalculated>(&startUp));
  startUp.subscriptions.Add(startUp.events.OnEnemyWasKilled.Connect<&StartUp::EnemyWasKilled>(&startUp));
  Log::Info("**==> SOUNDS");
  LoadSoundsSettings(engine);
  Log::Info("**==> DONE");
  // The starting value for CheckAds. Without it the flag would still be false, and a poll would
  // announce a change although the adverts had been available since start-up.
  startUp.adsAvailable = AdsManager::IsRewardedAvailable(engine);
  Coroutines::Periodic(engine, 1.0f, [&engine] { CheckAds(engine); });
}

void GameLogicHelper::CheckAds(Engine& engine) {
  StartUp& startUp = engine.Session<StartUp>();
  const bool available = AdsManager::IsRewardedAvailable(engine);
  if (available == startUp.adsAvailable) return;
  // Stored before the event is raised, so that a handler that leads back to CheckAds does not
  // raise the same change again.
  startUp.adsAvailable = available;
  startUp.events.RewardedVideoAvailabilityChangedEvent.Raise(available);
}

void GameLogicHelper::LoadSoundsSettings(Engine& engine) { GameController::LoadSettings(engine); }

void GameLogicHelper::OnTotalEnemiesWereCalculated(Engine& engine, int count) {
  engine.Session<StartUp>().totalEnemies = count;
}

void GameLogicHelper::EnemyWasKilled(Engine& engine, EnemyInfo* obj) {
  GameController::Vibrate(engine);
  if (!obj) return;
  // The wait holds a handle because the body may be destroyed before the time is up, for example
  // when the level changes. A null obj has already vibrated the device but has no body to remove.
  Handle<SceneObject> body(&obj->GetSceneObject());
  Coroutines::Wait(engine, GameDataManager::Instance(engine)->EnemyDisappearTime, [body] {
    if (SceneObject* o = body.Get()) Destroy(o);
  });
}

void GameLogicHelper::OnLevelFinished(Engine& engine) {
  // One frame later, so that every other handler of the win still sees the profile unchanged.
  Coroutines::WaitOneFrame(engine, [&engine] {
    // With 25 gold per enemy and 12 enemies the profile is paid 300; the multiplication saturates,
    // so that a huge product does not overflow. The enemy count is the one stored when this
    // callback runs, not when the win was raised.
    GameProgress::Profile(engine)->LevelCompleted(
        SaturatingMul(GameDataManager::Instance(engine)->GoldPerEnemy, TotalEnemiesOnLevel(engine)));
    CheckForSpecialWeapon(engine);
    CheckForWeaponUnlock(engine);
  });
}

// The result says whether the configuration allows a special weapon at the profile's level index,
// not whether the attempt gave one.
bool GameLogicHelper::CheckForSpecialWeapon(Engine& engine) {
  Profile* profile = GameProgress::Profile(engine);
  const SpecialWeaponConfig* config = GameDataManager::Instance(engine)->SpecialWeaponConfig;
  if (!config || !config->CanGiveSpecialWeapon(profile->LevelIndex)) return false;
  profile->GetSpecialWeapon().TryToGiveSpecialWeapon();
  return true;
}

void GameLogicHelper::CheckForWeaponUnlock(Engine& engine) {
  const GameDataManager* data = GameDataManager::Instance(engine);
  Profile* profile = GameProgress::Profile(engine);
  const int i = profile->LevelIndex;
  // Goes on only when GetLastLvl maps the index to itself: if it gave 4 for index 7, nothing would
  // be unlocked at 7, even with a table entry for 7.
  if (data->GetLastLvl(i) != i) return;
  const auto& levels = data->NewWeaponUnlockLevels();
  if (auto it = levels.find(i); it != levels.end() && it->second.weaponConfig)
    profile->TryToUnlockWeaponWithProgress(it->second.weaponConfig);
}
