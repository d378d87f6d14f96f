#pragma once
// Puts a player into every freshly loaded level, at the start way point.
#include "simulation/component_system.h"

class NewSelectionSystem : public ComponentSystem {
 public:
  void OnUpdate() override;
  // Clones the "Player" template into the level and announces the level start.
  static void CreateNewPlayer();
};
