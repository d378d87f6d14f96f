/*
 * Runs the splash as a chain of timed callbacks: the canvas group starts transparent, fades in,
 * holds for a while, and then InitAll starts the managers before it launches the level.
 */
#include "flow/game_loader.h"

#include "flow/game_controller.h"
#include "flow/game_logic_helper.h"
#include "core/timers.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

void GameLoader::Awake() {
  _canvasGroup = GetComponent<CanvasGroup>();
  if (CanvasGroup* g = _canvasGroup.Get()) g->alpha = 0;
}

void GameLoader::Start() {
  // The callbacks may run after this component is gone, so they test handles.
  Handle<GameLoader> self(this);
  Handle<CanvasGroup> group = _canvasGroup;
  const float hold = _fixImageDuration;
  Engine& engine = GetEngine();
  Coroutines::EveryFrame(engine, _animationDuration,
      [group](float progress) {
        if (CanvasGroup* g = group.Get()) g->alpha = progress;
      },
      [&engine, self, hold] {
        Coroutines::Wait(engine, hold, [self] {
          if (GameLoader* loader = self.Get()) loader->InitAll();
        });
      });
}

void GameLoader::InitAll() {
  GameLogicHelper::Init(GetEngine());
  GameController::LoadAndLaunchMyLevel(GetEngine());
}
