/*
 * Runs the static progress calculation on the component's own table, so no GameDataManager
 * instance is needed.
 */
#include "progression/spetial_weaponstest.h"

#include <sstream>

#include "platform/input/input.h"
#include "platform/log.h"
#include "progression/game_data_manager.h"

void SpetialWeaponstest::Update() {
  if (!Input::GetKeyDown(GetEngine(), KeyCode::T)) return;
  std::ostringstream line;
  // Level 5 is passed as index 4.
  line << "progrees " << GameDataManager::LevelNewWeaponProgress(spetialWeapon, level - 1) * 100;
  Log::Info(line.str());
}
