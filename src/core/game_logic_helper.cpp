/*
 * Starts the long-lived services once, then follows two facts: the enemy total, taken from a bus
 * event, and rewarded-advert availability, polled each second. Init sets up both. The poll calls
 * CheckAds, which raises its event only when the answer differs from the stored one.
 */
#include "core/game_logic_helper.h"

#include "core/config.h"
#include "core/events.h"
#include "core/game_controller.h"
#include "core/timers.h"
#include "platform/log.h"
#include "services/ads_manager.h"
#include "simulation/entity_manager.h"

void GameLogicHelper::Init() {
  if (_inited) return;
  // Set before the work, so a nested or repeated Init returns at once and cannot subscribe or
  // start the poll twice.
  _inited = true;
  Log::Info("**==> GameLogicHelper");
  AdsManager::Init();
  Log::Info("**==> ANALYTI");
  if (const GameConfig* config = GameConfig::GetGameConfig(); config && config->AnalyticsController())
    config->AnalyticsController()->Init();
  Log::Info("**==> ENTITY");
  EntityManager::Init();
  Log::Info("**==> GUI");
  Log::Info("**==> HIDDEN");
  Log::Info("**==> EVENTS");
  GlobalEvents::OnTotalEnemiesWereCalculated.Subscribe<&GameLogicHelper::OnTotalEnemiesWereCalculated>();
  Log::Info("**==> SOUNDS");
  LoadSoundsSettings();
  Log::Info("**==> DONE");
  // The starting value is stored without raising the event, so listeners hear nothing until it
  // changes.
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

void GameLogicHelper::OnTotalEnemiesWereCalculated(int count) { _totalEnemies = count; }

void GameLogicHelper::ResetForTests() {
  if (_inited) GlobalEvents::OnTotalEnemiesWereCalculated.Unsubscribe<&GameLogicHelper::OnTotalEnemiesWereCalculated>();
  _inited = false;
  _totalEnemies = 0;
  _adsAvailable = false;
}
