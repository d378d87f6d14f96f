#include "app/game_layers.h"

#include "core/registration.h"
#include "flow/registration.h"
#include "progression/registration.h"
#include "scenery/registration.h"
#include "services/registration.h"
#include "simulation/registration.h"
#include "ui/registration.h"
#include "weapons/registration.h"

void RegisterGameLayers(Engine& engine) {
  RegisterCore(engine);
  RegisterProgression(engine);
  RegisterSimulation(engine);
  RegisterScenery(engine);
  RegisterWeapons(engine);
  RegisterServices(engine);
  RegisterFlow(engine);
  RegisterUi(engine);
}
