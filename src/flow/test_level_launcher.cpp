/*
 * Starts the managers from inside a level scene; in a level reached through the splash they are
 * already running, and Init then returns at once.
 */
#include "flow/test_level_launcher.h"

#include "flow/game_logic_helper.h"
#include "platform/engine.h"
#include "platform/render/render_settings.h"

void TestLevelLauncher::Start() {
  GameLogicHelper::Init(GetEngine());
  if (_fog) SetupFog();
}

void TestLevelLauncher::SetupFog() {
  RenderSettings& settings = GetEngine().Service<RenderSettings>();
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  settings.fogStartDistance = 30;
  settings.fogEndDistance = 50;
  settings.fogColor = Color::FromBytes(16, 143, 173);
}
