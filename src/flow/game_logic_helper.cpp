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

void GameLogicHelper::Init() {
  if (_inited) return;
  _inited = true;
  GameDataManager::Instance();
  Log::Info("**==> GameLogicHelper");
  AdsManager::Init();
  Log::Info("**==> ANALYTI");
  if (const GameConfig* config = GameConfig::GetGameConfig(); config && config->AnalyticsController())
    config->AnalyticsController()->Init();
  Log::Info("**==> ENTITY");
  EntityManager::Init();
  Log::Info("**==> GUI");
  if (_windowManagerFactory) _windowManagerFactory();
  Log::Info("**==> HIDDEN");
  HiddenCameraBeh::Init();
  Log::Info("**==> EVENTS");
  SubscribeHandlers();
  Log::Info("**==> SOUNDS");
  LoadSoundsSettings();
  Log::Info("**==> DONE");
  _adsAvailable = AdsManager::IsRewardedAvailable();
  Coroutines::Periodic(1.0f, &GameLogicHelper::CheckAds);
}

void GameLogicHelper::CheckAds() {
  const bool available = AdsManager::IsRewardedAvailable();
  if (available == _adsAvailable) return;
  _adsAvailable = available;
  GlobalEvents::RewardedVideoAvailabilityChangedEvent.Raise(available);
}

void GameLogicHelper::LoadSoundsSettings() { GameController::LoadSettings(); }

void GameLogicHelper::SubscribeHandlers() {
  GlobalEvents::OnLevelFinished.Subscribe<&GameLogicHelper::OnLevelFinished>();
  GlobalEvents::OnTotalEnemiesWereCalculated.Subscribe<&GameLogicHelper::OnTotalEnemiesWereCalculated>();
  GlobalEvents::OnEnemyWasKilled.Subscribe<&GameLogicHelper::EnemyWasKilled>();
}

void GameLogicHelper::OnTotalEnemiesWereCalculated(int count) { _totalEnemies = count; }

void GameLogicHelper::EnemyWasKilled(EnemyInfo* obj) {
  GameController::Vibrate();
  if (!obj) return;
  Handle<SceneObject> body(&obj->GetSceneObject());
  Coroutines::Wait(GameDataManager::Instance()->EnemyDisappearTime, [body] {
    if (SceneObject* o = body.Get()) Destroy(o);
  });
}

void GameLogicHelper::OnLevelFinished() {
  // One frame later, so that every other handler of the win still sees the profile unchanged.
  Coroutines::WaitOneFrame([] {
    GameProgress::Profile()->LevelCompleted(SaturatingMul(GameDataManager::Instance()->GoldPerEnemy, _totalEnemies));
    CheckForSpecialWeapon();
    CheckForWeaponUnlock();
  });
}

bool GameLogicHelper::CheckForSpecialWeapon() {
  Profile* profile = GameProgress::Profile();
  const SpecialWeaponConfig* config = GameDataManager::Instance()->SpecialWeaponConfig;
  if (!config || !config->CanGiveSpecialWeapon(profile->LevelIndex)) return false;
  profile->GetSpecialWeapon().TryToGiveSpecialWeapon();
  return true;
}

void GameLogicHelper::CheckForWeaponUnlock() {
  const GameDataManager* data = GameDataManager::Instance();
  Profile* profile = GameProgress::Profile();
  const int i = profile->LevelIndex;
  if (data->GetLastLvl(i) != i) return;
  const auto& levels = data->NewWeaponUnlockLevels();
  if (auto it = levels.find(i); it != levels.end() && it->second.weaponConfig)
    profile->TryToUnlockWeaponWithProgress(it->second.weaponConfig);
}

void GameLogicHelper::ResetForTests() {
  if (_inited) {
    GlobalEvents::OnLevelFinished.Unsubscribe<&GameLogicHelper::OnLevelFinished>();
    GlobalEvents::OnTotalEnemiesWereCalculated.Unsubscribe<&GameLogicHelper::OnTotalEnemiesWereCalculated>();
    GlobalEvents::OnEnemyWasKilled.Unsubscribe<&GameLogicHelper::EnemyWasKilled>();
  }
  _inited = false;
  _totalEnemies = 0;
  _adsAvailable = false;
}
