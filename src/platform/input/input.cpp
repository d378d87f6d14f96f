#include "platform/input/input.h"

#include <algorithm>

void InputModule::Apply() {
  const std::uint64_t frame = CurrentFrame();
  if (frame == _appliedFrame) return;
  _appliedFrame = frame;
  pointerDown = pointerUp = false;
  pointerEvents.clear();
  keysDown.clear();
  keysUp.clear();
  std::size_t used = 0;
  for (; used < _queuedPointer.size() && _queuedPointer[used].frame < frame; ++used) {
    const PointerEvent& e = _queuedPointer[used].event;
    pointerPosition = e.position;
    pointerEvents.push_back(e);
    if (e.kind == PointerEvent::Kind::Press && !pointerHeld) pointerDown = pointerHeld = true;
    else if (e.kind == PointerEvent::Kind::Release && pointerHeld) {
      pointerUp = true;
      pointerHeld = false;
    }
  }
  _queuedPointer.erase(_queuedPointer.begin(), _queuedPointer.begin() + std::ptrdiff_t(used));
  used = 0;
  for (; used < _queuedKeys.size() && _queuedKeys[used].frame < frame; ++used) {
    const KeyEvent& e = _queuedKeys[used];
    const auto held = std::find(keysHeld.begin(), keysHeld.end(), e.key);
    if (e.down && held == keysHeld.end()) {
      keysHeld.push_back(e.key);
      keysDown.push_back(e.key);
    } else if (!e.down && held != keysHeld.end()) {
      keysHeld.erase(held);
      keysUp.push_back(e.key);
    }
  }
  _queuedKeys.erase(_queuedKeys.begin(), _queuedKeys.begin() + std::ptrdiff_t(used));
}

namespace {
InputModule& State(Engine& engine) {
  InputModule& m = engine.Service<InputModule>();
  m.Apply();
  return m;
}
InputModule& State() { return State(Engine::Current()); }
bool Contains(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
}  // namespace

namespace Input {
bool GetUnhandledPointerUp(Engine& engine, Vector2* position) {
  const std::vector<PointerEvent>& events = State(engine).pointerEvents;
  for (auto e = events.rbegin(); e != events.rend(); ++e)
    if (e->kind == PointerEvent::Kind::Release && !e->handled) {
      if (position) *position = e->position;
      return true;
    }
  return false;
}

bool GetKeyDown(Engine& engine, KeyCode key) { return Contains(State(engine).keysDown, key); }

void QueueTap(Engine& engine, Vector2 position) {
  InputModule& m = engine.Service<InputModule>();
  m.QueuePointer({PointerEvent::Kind::Press, position});
  m.QueuePointer({PointerEvent::Kind::Release, position});
}

bool GetMouseButtonUp(Engine& engine, int button) { return button == 0 && State(engine).pointerUp; }

bool GetMouseButtonDown(int button) { return button == 0 && State().pointerDown; }
bool GetMouseButtonUp(int button) { return button == 0 && State().pointerUp; }
bool GetMouseButton(int button) { return button == 0 && State().pointerHeld; }
Vector2 MousePosition() { return State().pointerPosition; }
std::span<const PointerEvent> PointerEvents() { return State().pointerEvents; }
std::span<PointerEvent> PointerEventsToRoute() { return State().pointerEvents; }
bool GetUnhandledPointerUp(Vector2* position) {
  const std::vector<PointerEvent>& events = State().pointerEvents;
  for (auto e = events.rbegin(); e != events.rend(); ++e)
    if (e->kind == PointerEvent::Kind::Release && !e->handled) {
      if (position) *position = e->position;
      return true;
    }
  return false;
}

bool GetKeyDown(KeyCode key) { return Contains(State().keysDown, key); }
bool GetKeyUp(KeyCode key) { return Contains(State().keysUp, key); }
bool GetKey(KeyCode key) { return Contains(State().keysHeld, key); }

// Queuing must not apply: the events belong to the next frame.
void QueuePointer(PointerEvent::Kind kind, Vector2 position) {
  Engine::Current().Service<InputModule>().QueuePointer({kind, position});
}
void QueueKey(KeyCode key, bool down) { Engine::Current().Service<InputModule>().QueueKey(key, down); }
void QueueTap(Vector2 position) {
  QueuePointer(PointerEvent::Kind::Press, position);
  QueuePointer(PointerEvent::Kind::Release, position);
}
}  // namespace Input
