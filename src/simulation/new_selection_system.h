#pragma once
// Puts a player into every freshly loaded level, at the start way point.
#include "simulation/component_system.h"

class NewSelectionSystem : public ComponentSystem {
 public:
  using ComponentSystem::ComponentSystem;
  // At most one player a level: a template that makes no PlayerConverter is reported, not retried.
  void OnUpdate() override;
  // Clones the "Player" template into the level and announces the level start.
  static void CreateNewPlayer(Engine& engine);

 private:
  int _madeForLoad = -1;  // the scene load whose level got its player
};
