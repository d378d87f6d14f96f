#pragma once
// Puts a player into every freshly loaded level, at the start way point.
#include "simulation/component_system.h"

class NewSelectionSystem : public ComponentSystem {
 public:
  void OnUpdate() override;
};
