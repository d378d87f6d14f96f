/*
 * Adds the flow's component and asset types to the engine's type registry, and its catalogue and
 * weather checks to those that Resources runs.
 */
#include "flow/registration.h"

#include "flow/config.h"
#include "flow/game_loader.h"
#include "flow/play_check.h"
#include "flow/test_level_launcher.h"
#include "platform/content/resources.h"
#include "platform/engine.h"

void RegisterFlow(Engine& engine) {
  engine.GetResources().Types().Add<BuildSettings, GameConfig, GameLoader, TestLevelLauncher>();
  engine.GetResources().AddContentCheck(PlayCheck::CheckCatalogue);
  engine.GetResources().AddContentCheck(PlayCheck::CheckWeathers);
}
