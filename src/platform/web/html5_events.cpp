/*
 * Registers static callbacks with emscripten, each handed this object as its user data, and turns
 * what they receive into queued input for the engine. Touch and mouse positions pass through
 * ToScreen before they reach Input::QueuePointer, while key codes pass through ToKeyCode and reach
 * Input::QueueKey. Two fields carry state from one event to the next: _finger and _mouseDown let a
 * release through only after the press it belongs to.
 */
#include "platform/web/html5_events.h"

#include <cstdlib>
#include <cstring>

#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"

namespace {
// The key's place on the keyboard ("KeyA", "Digit1", "F1", "Escape"), as the game's key codes.
KeyCode ToKeyCode(const char* code) {
  // The checks run left to right and stop at the terminator, so a short string is not read past
  // its end. "KeyC" gives A + 2, which needs the letters of KeyCode to be consecutive.
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
    return KeyCode(int(KeyCode::A) + (code[3] - 'A'));
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
    return KeyCode(int(KeyCode::Alpha0) + (code[5] - '0'));
  if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    char* end = nullptr;
    const long n = std::strtol(code + 1, &end, 10);
    // The number must end the string: "F12" gives F1 + 11, while "F13" falls through to the names
    // below and ends as None.
    if (!*end && n <= 12) return KeyCode(int(KeyCode::F1) + int(n) - 1);
  }
  struct Named {
    const char* code;
    KeyCode key;
  };
  static constexpr Named NAMED[] = {
      {"Escape", KeyCode::Escape},       {"Enter", KeyCode::Return},         {"Space", KeyCode::Space},
      {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},              {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},    {"ArrowDown", KeyCode::DownArrow},
  };
  for (const Named& n : NAMED)
    if (std::strcmp(code, n.code) == 0) return n.key;
  return KeyCode::None;
}
}  // namespace

Html5Events::Html5Events(Engine& engine, const char* canvas) : _engine(engine), _canvas(canvas) {
  // Emscripten keeps the pointer to this object, so it must stay at its address until the
  // destructor has run.
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &OnTouch);
  // The canvas fills the page, so the mouse is followed on it alone.
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, &OnMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, &OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
}

// A null callback removes the one set for that target and event. The selector is kept as a bare
// pointer, so its string must outlive this object.
Html5Events::~Html5Events() {
  emscripten_set_touchstart_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(_canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

Vector2 Html5Events::ToScreen(long x, long y) const {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(_canvas, &cssWidth, &cssHeight);
  // With a canvas of 400 by 800 CSS pixels and a screen of 800 by 1600, both scales are 2 and the
  // point (100, 200) becomes (200, 1200). A canvas without a size gets scale 1 instead of a
  // division by zero.
  const float sx = cssWidth > 0 ? float(_engine.ScreenWidth() / cssWidth) : 1;
  const float sy = cssHeight > 0 ? float(_engine.ScreenHeight() / cssHeight) : 1;
  return Vector2(float(x) * sx, float(_engine.ScreenHeight()) - float(y) * sy);
}

EM_BOOL Html5Events::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& me = *static_cast<Html5Events*>(self);
  using Kind = PointerEvent::Kind;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that this event is not about.
    if (!t.isChanged) continue;
    // Identifiers may be 0, hence the test for a negative one. A second finger fails this test and
    // the next, so it is ignored.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && me._finger < 0) {
      me._finger = t.identifier;
      Input::QueuePointer(me._engine, Kind::Press, me.ToScreen(t.targetX, t.targetY));
    } else if (t.identifier == me._finger) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        Input::QueuePointer(me._engine, Kind::Move, me.ToScreen(t.targetX, t.targetY));
      } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        Input::QueuePointer(me._engine, Kind::Release, me.ToScreen(t.targetX, t.targetY));
        // The next finger to touch down becomes the pointer; one that was already resting on the
        // canvas does not, as it sends no new start.
        me._finger = -1;
      }
    }
  }
  // Taken: no scrolling, no zoom, and no mouse events copied from the touch.
  return EM_TRUE;
}

EM_BOOL Html5Events::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& me = *static_cast<Html5Events*>(self);
  using Kind = PointerEvent::Kind;
  const Vector2 at = me.ToScreen(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
    me._mouseDown = true;
    Input::QueuePointer(me._engine, Kind::Press, at);
    return EM_TRUE;
  }
  // A button pressed elsewhere and let go over the canvas queues no release, since no press was
  // queued for it.
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && me._mouseDown) {
    me._mouseDown = false;
    Input::QueuePointer(me._engine, Kind::Release, at);
    return EM_TRUE;
  }
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) Input::QueuePointer(me._engine, Kind::Move, at);
  return EM_FALSE;
}

EM_BOOL Html5Events::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  // A held key counts as one press, so Escape is handled once however long it is down.
  if (e->repeat) return EM_FALSE;
  const KeyCode key = ToKeyCode(e->code);
  // Keys without a code here stay with the browser, as EM_FALSE leaves its default action alone.
  if (key == KeyCode::None) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  Engine& engine = static_cast<Html5Events*>(self)->_engine;
  Input::QueueKey(engine, key, down);
  if (down && key == KeyCode::Escape) Application::HandleEscape(engine);
  return EM_TRUE;
}
