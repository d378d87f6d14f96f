/*
 * Updates the flag and the engine first, so that OnPaused handlers see the new state.
 */
#include "core/events.h"

void GlobalEvents::SetGamePaused(bool paused) {
  _isPaused = paused;
  _engine.SetPaused(Engine::PauseSource::Game, paused);
  OnPaused.Raise(paused);
}
