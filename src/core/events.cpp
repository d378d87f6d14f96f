#include "core/events.h"

void GlobalEvents::SetGamePaused(bool paused) {
  _isPaused = paused;
  OnPaused.Raise(paused);
}
