#include "simulation/new_selection_system.h"

#include "flow/game_controller.h"
#include "simulation/player_converter.h"

void NewSelectionSystem::OnUpdate() {
  if (PlayerConverter::Instance()) return;
  WayPointConverter* start = WayPointConverter::WayPointStartTag.Get();
  // A level without a start way point is refused by the content check; in play it has no player.
  if (!start) return;
  GameController::CreateNewPlayer();
  PlayerConverter* player = PlayerConverter::Instance();
  if (!player) return;
  player->GetTransform().SetPositionAndRotation(start->GetTransform().Position(), start->GetTransform().Rotation());
  player->NextWayPoint = start;
}
