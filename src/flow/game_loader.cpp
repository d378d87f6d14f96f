/*
 * Runs as a chain of two timed coroutines: the end of the fade starts the hold, and the end of the
 * hold calls InitAll.
 */
#include "flow/game_loader.h"

#include "flow/game_controller.h"
#include "flow/game_logic_helper.h"
#include "core/timers.h"
#include "platform/scene_object.h"

RS_REGISTER(GameLoader)

void GameLoader::Awake() {
  _canvasGroup = GetComponent<CanvasGroup>();
  if (CanvasGroup* g = _canvasGroup.Get()) g->alpha = 0;
}

void GameLoader::Start() {
  // Both callbacks run after Start has returned, so they capture handles and test them instead of
  // keeping a bare `this`.
  Handle<GameLoader> self(this);
  Handle<CanvasGroup> group = _canvasGroup;
  const float hold = _fixImageDuration;
  Coroutines::EveryFrame(
      _animationDuration,
      [group](float progress) {
        if (CanvasGroup* g = group.Get()) g->alpha = progress;
      },
      [self, hold] {
        Coroutines::Wait(hold, [self] {
          if (GameLoader* loader = self.Get()) loader->InitAll();
        });
      });
}

void GameLoader::InitAll() {
  GameLogicHelper::Init();
  GameController::LoadAndLaunchMyLevel();
}
