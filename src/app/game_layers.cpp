#include "app/game_layers.h"

#include "ui/registration.h"

void RegisterGameLayers(Engine& engine) { RegisterUi(engine); }
