/*
 * Adds the layer's components and assets to the engine's type table; the record structs are not
 * listed, as they are reached through these types' fields.
 */
#include "progression/registration.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "progression/game_data_manager.h"
#include "progression/lent_weapon_config.h"
#include "progression/spetial_weaponstest.h"
#include "progression/store_page_config.h"
#include "progression/weapon_config.h"

void RegisterProgression(Engine& engine) {
  engine.GetResources().Types().Add<
      GameDataManager, SpecialWeaponConfig, SpetialWeaponstest, StorePageConfig, WeaponConfig>();
}
