/*
 * Makes the component types of this layer known to the engine's resources and adds the level check
 * to its scene validators.
 */
#include "simulation/registration.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "simulation/animation_handler.h"
#include "simulation/enemy_config.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/freeze_effect_beh.h"
#include "simulation/head_manager.h"
#include "simulation/human_converter.h"
#include "simulation/killer_trigger.h"
#include "simulation/level_check.h"
#include "simulation/player_converter.h"
#include "simulation/player_trigger.h"
#include "simulation/rag_doll_controller.h"
#include "simulation/rag_doll_holder.h"
#include "simulation/way_point_converter.h"

void RegisterSimulation(Engine& engine) {
  // A component added to this layer needs a place in this list, and its header among the includes
  // above.
  engine.GetResources().Types().Add<
      AnimationHandler, EnemyConfig, EnemyInfo, EntityManager, FreezeEffectBeh, ColliderHitManager,
      HeadManager, HeadTag, EnemyConverter, FriendConverter, HumanConverter, KillerTrigger, PlayerConverter,
      PlayerTrigger, RagDollController, RagDollHolder, WayPointConverter>();
  // Only handed over here: the resources hold the function as a validator for scenes.
  engine.GetResources().AddSceneValidator(LevelCheck::CheckScene);
}
