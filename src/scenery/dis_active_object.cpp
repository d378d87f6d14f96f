/*
 * Switches its object off after a timed wait; the Handle skips a component destroyed in the
 * meantime.
 */
#include "scenery/dis_active_object.h"

#include "core/timers.h"
#include "platform/scene_object.h"

void DisActiveObject::Start() {
  Handle<DisActiveObject> self(this);
  Coroutines::Wait(GetEngine(), time, [self] {
    if (DisActiveObject* d = self.Get()) d->DisActive();
  });
}

void DisActiveObject::DisActive() { GetSceneObject().SetActive(false); }
