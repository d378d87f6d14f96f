/*
 * Sets the flag first, so OnPaused listeners already read the new value through IsPaused.
 */
#include "core/events.h"

#include "platform/engine.h"

void GlobalEvents::SetGamePaused(bool paused) {
  _isPaused = paused;
  if (Engine::Exists()) Engine::Current().SetPaused(Engine::PauseSource::Game, paused);
  OnPaused.Raise(paused);
}
