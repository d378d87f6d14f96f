/*
 * Makes the player when the level has a start way point and no player yet, then puts it on that
 * point and sets the point as its next one. It needs the new PlayerConverter to be reachable
 * through Instance as soon as CreateNewPlayer returns.
 */
#include "simulation/new_selection_system.h"

#include "core/events.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "simulation/player_converter.h"

void NewSelectionSystem::CreateNewPlayer(Engine& engine) {
  SceneObject* player = engine.GetResources().LoadTemplate("Player");
  if (!player) return;
  Instantiate(*player);
  GlobalEvents::Of(engine).OnLevelStarted.Raise();
}

void NewSelectionSystem::OnUpdate() {
  Engine& engine = GetEngine();
  if (PlayerConverter::Instance(engine)) return;
  WayPointConverter* start = WayPointConverter::WayPointStartTag(engine);
  // A level without a start way point is refused by the content check; in play it has no player.
  if (!start) return;
  const int load = engine.GetSceneManager().LoadCount();
  if (_madeForLoad == load) return;
  // Noted before the attempt, so a failed one, or a player removed later, is not followed by
  // another until the load count changes.
  _madeForLoad = load;
  CreateNewPlayer(engine);
  PlayerConverter* player = PlayerConverter::Instance(engine);
  if (!player) {
    Log::Error("The \"Player\" template made no PlayerConverter: this level has no player");
    return;
  }
  player->GetTransform().SetPositionAndRotation(start->GetTransform().Position(), start->GetTransform().Rotation());
  player->NextWayPoint = start;
}
