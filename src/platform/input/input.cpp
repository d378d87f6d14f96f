/*
 * Turns queued pointer and key events into per-frame state. Each event carries the number of the
 * frame it was queued in, and the first poll or query of a later frame applies it. Queries go
 * through State, which applies the queue before they read; the queueing functions go straight to
 * the module. Held state carries over between frames, while the down, up and event lists are
 * rebuilt.
 */
#include "platform/input/input.h"

#include <algorithm>

void InputModule::Apply() {
  const std::uint64_t frame = CurrentFrame();
  // Later calls in one frame stop here, which keeps the handled marks already set on its events.
  if (frame == _appliedFrame) return;
  _appliedFrame = frame;
  pointerDown = pointerUp = false;
  pointerEvents.clear();
  keysDown.clear();
  keysUp.clear();
  std::size_t used = 0;
  // Stops at the first event stamped with the current frame: one queued in frame 7 waits for frame
  // 8.
  for (; used < _queuedPointer.size() && _queuedPointer[used].frame < frame; ++used) {
    const PointerEvent& e = _queuedPointer[used].event;
    pointerPosition = e.position;
    pointerEvents.push_back(e);
    // A press while already held is listed but sets no new pointerDown.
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
    // A repeated down for a held key is dropped, so keysDown reports only the change.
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
bool Contains(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
}  // namespace

namespace Input {
bool GetMouseButtonDown(Engine& engine, int button) { return button == 0 && State(engine).pointerDown; }
bool GetMouseButtonUp(Engine& engine, int button) { return button == 0 && State(engine).pointerUp; }
bool GetMouseButton(Engine& engine, int button) { return button == 0 && State(engine).pointerHeld; }
Vector2 MousePosition(Engine& engine) { return State(engine).pointerPosition; }
std::span<const PointerEvent> PointerEvents(Engine& engine) { return State(engine).pointerEvents; }
// The span views the module's own list, so marks reach later readers; the next frame's Apply
// invalidates it.
std::span<PointerEvent> PointerEventsToRoute(Engine& engine) { return State(engine).pointerEvents; }
bool GetUnhandledPointerUp(Engine& engine, Vector2* position) {
  const std::vector<PointerEvent>& events = State(engine).pointerEvents;
  // Searches backwards to find the latest release; without a match, position is left untouched.
  for (auto e = events.rbegin(); e != events.rend(); ++e)
    if (e->kind == PointerEvent::Kind::Release && !e->handled) {
      if (position) *position = e->position;
      return true;
    }
  return false;
}

bool GetKeyDown(Engine& engine, KeyCode key) { return Contains(State(engine).keysDown, key); }
bool GetKeyUp(Engine& engine, KeyCode key) { return Contains(State(engine).keysUp, key); }
bool GetKey(Engine& engine, KeyCode key) { return Contains(State(engine).keysHeld, key); }

// Queuing must not apply: the events belong to the next frame.
void QueuePointer(Engine& engine, PointerEvent::Kind kind, Vector2 position) {
  engine.Service<InputModule>().QueuePointer({kind, position});
}
void QueueKey(Engine& engine, KeyCode key, bool down) { engine.Service<InputModule>().QueueKey(key, down); }
void QueueTap(Engine& engine, Vector2 position) {
  // Both events get the same frame stamp, so from a released pointer that frame reads down and up,
  // but not held.
  QueuePointer(engine, PointerEvent::Kind::Press, position);
  QueuePointer(engine, PointerEvent::Kind::Release, position);
}
}  // namespace Input
