#pragma once
// The primary pointer (a touch or the first mouse button) and the keyboard, as the game reads them
// each frame. Every source (the window, the headless bot, tests) queues the same events through
// Input::Queue...; they take effect at the start of the next frame, so a tap from a person, the bot
// or a test goes the same way. Positions are pixels with (0, 0) at the bottom left, as the cameras
// take them.
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/input/key_code.h"
#include "platform/math.h"

// The user interface sees each frame's pointer events first (frame stage 1, right after input) and
// marks those it takes as handled: a press on a widget and everything of that gesture up to its
// release. Gameplay reads only the events left unhandled.
struct PointerEvent {
  enum class Kind { Press, Move, Release };
  Kind kind;
  Vector2 position;
  bool handled = false;
};

// The engine module that turns queued events into this frame's state (frame stage 1).
class InputModule : public EngineModule {
 public:
  explicit InputModule(Engine& engine) : _engine(engine) {}
  ModuleSlot Slot() const override { return ModuleSlot::Input; }
  void PollInput() override { Apply(); }

  // Events queued during a frame (or before the first) belong to the next one.
  void QueuePointer(PointerEvent e) { _queuedPointer.push_back({e, CurrentFrame()}); }
  void QueueKey(KeyCode key, bool down) { _queuedKeys.push_back({key, down, CurrentFrame()}); }

  // Applies what was queued since the last frame, once per frame; readers call it too, so the
  // order of the engine's modules does not matter.
  void Apply();

  bool pointerDown = false;      // pressed this frame
  bool pointerUp = false;        // released this frame
  bool pointerHeld = false;      // pressed now
  Vector2 pointerPosition{0};
  std::vector<PointerEvent> pointerEvents;  // this frame's, in order
  std::vector<KeyCode> keysDown, keysUp, keysHeld;

 private:
  struct QueuedPointer {
    PointerEvent event;
    std::uint64_t frame;
  };
  struct KeyEvent {
    KeyCode key;
    bool down;
    std::uint64_t frame;
  };
  std::uint64_t CurrentFrame() const { return _engine.GetClock().frameCount; }
  Engine& _engine;
  std::vector<QueuedPointer> _queuedPointer;
  std::vector<KeyEvent> _queuedKeys;
  std::uint64_t _appliedFrame = ~std::uint64_t(0);
};

namespace Input {
// Button 0 is the primary pointer; there are no others.
bool GetMouseButtonDown(Engine& engine, int button);
bool GetMouseButtonUp(Engine& engine, int button);
bool GetMouseButton(Engine& engine, int button);
Vector2 MousePosition(Engine& engine);
// This frame's pointer events in order (a press and its release may come in one frame).
std::span<const PointerEvent> PointerEvents(Engine& engine);
// The same events, for the user interface to mark the ones it takes.
std::span<PointerEvent> PointerEventsToRoute(Engine& engine);
// The last release of this frame that no widget took, and where it was; false when there is none.
bool GetUnhandledPointerUp(Engine& engine, Vector2* position = nullptr);

bool GetKeyDown(Engine& engine, KeyCode key);
bool GetKeyUp(Engine& engine, KeyCode key);
bool GetKey(Engine& engine, KeyCode key);

void QueuePointer(Engine& engine, PointerEvent::Kind kind, Vector2 position);
void QueueKey(Engine& engine, KeyCode key, bool down);
// A press and a release at one point, seen in the next frame.
void QueueTap(Engine& engine, Vector2 position);
}  // namespace Input
