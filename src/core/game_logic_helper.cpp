#include "core/game_logic_helper.h"

#include "core/events.h"
#include "platform/log.h"
#include "simulation/entity_manager.h"

void GameLogicHelper::Init() {
  if (_inited) return;
  _inited = true;
  Log::Info("**==> GameLogicHelper");
  Log::Info("**==> ANALYTI");
  Log::Info("**==> ENTITY");
  EntityManager::Init();
  Log::Info("**==> GUI");
  Log::Info("**==> HIDDEN");
  Log::Info("**==> EVENTS");
  GlobalEvents::OnTotalEnemiesWereCalculated.Subscribe<&GameLogicHelper::OnTotalEnemiesWereCalculated>();
  Log::Info("**==> SOUNDS");
  LoadSoundsSettings();
  Log::Info("**==> DONE");
}

void GameLogicHelper::LoadSoundsSettings() {}

void GameLogicHelper::OnTotalEnemiesWereCalculated(int count) { _totalEnemies = count; }

void GameLogicHelper::ResetForTests() {
  if (_inited) GlobalEvents::OnTotalEnemiesWereCalculated.Unsubscribe<&GameLogicHelper::OnTotalEnemiesWereCalculated>();
  _inited = false;
  _totalEnemies = 0;
}
