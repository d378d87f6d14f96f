#include "simulation/new_selection_system.h"

#include "core/events.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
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
  CreateNewPlayer();
  PlayerConverter* player = PlayerConverter::Instance();
  if (!player) return;
  player->GetTransform().SetPositionAndRotation(start->GetTransform().Position(), start->GetTransform().Rotation());
  player->NextWayPoint = start;
}
