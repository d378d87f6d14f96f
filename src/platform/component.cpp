/*
 * Steers a component's lifecycle by a few flags. RunAwake wakes it once, when its object is live
 * and active; RefreshRunning then compares what should be with `_running` and calls OnEnable or
 * OnDisable on a change. Routines live in the engine under the component's id.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

Component::~Component() = default;

void Component::Reflect(TypeBuilder<Component>& t) { t.Field("enabled", &Component::_enabled); }

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  _enabled = enabled;
  RefreshRunning();
}

bool Component::IsActiveAndEnabled() const { return _running; }

void Component::RunAwake() {
  if (_awoken || !IsAlive() || !_owner->IsLive() || !_owner->ActiveInHierarchy()) return;
  // Set before the hook, so a nested call during Awake returns early.
  _awoken = true;
  Awake();
}

void Component::RefreshRunning() {
  const bool shouldRun = _awoken && IsAlive() && _enabled && _owner->IsLive() && _owner->ActiveInHierarchy();
  if (shouldRun && !_running) {
    // Set before OnEnable, which may start routines, and StartRoutine refuses while this is false.
    _running = true;
    if (!_started) GetEngine()._startsPending = true;
    OnEnable();
  } else if (!shouldRun && _running) {
    _running = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!_running) return {};  // like an inactive object: the routine never runs
  return GetEngine().Routines().Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Engine* engine = ObjectTables::EngineOf(Id())) engine->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Engine* engine = ObjectTables::EngineOf(Id())) engine->Routines().StopAllOf(Id());
}
