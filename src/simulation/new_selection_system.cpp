/*
 * On a frame without a player it looks for a start way point, then makes one creation attempt per
 * scene load. The clone registers itself as PlayerConverter::Instance() in its Awake, which is how
 * OnUpdate gets hold of it to place it. The level start is announced before that placing.
 */
#include "simulation/new_selection_system.h"

#include "core/events.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "simulation/player_converter.h"

void NewSelectionSystem::CreateNewPlayer() {
  SceneObject* player = Engine::Current().GetResources().LoadTemplate("Player");
  if (!player) return;
  Instantiate(*player);
  GlobalEvents::OnLevelStarted.Raise();
}

void NewSelectionSystem::OnUpdate() {
  if (PlayerConverter::Instance()) return;
  WayPointConverter* start = WayPointConverter::WayPointStartTag.Get();
  // A level without a start way point is refused by the content check; in play it has no player.
  if (!start) return;
  const int load = Engine::Current().GetSceneManager().LoadCount();
  if (_madeForLoad == load) return;
  _madeForLoad = load;
  CreateNewPlayer();
  PlayerConverter* player = PlayerConverter::Instance();
  if (!player) {
    Log::Error("The \"Player\" template made no PlayerConverter: this level has no player");
    return;
  }
  player->GetTransform().SetPositionAndRotation(start->GetTransform().Position(), start->GetTransform().Rotation());
  // The point the player stands on counts as its next one, so a battle can begin right there.
  player->NextWayPoint = start;
}
