#pragma once
// Turns the page's events into the engine's, as the desktop window does with SDL's: touches (the
// first finger down is the pointer until it lifts) and the mouse into Input's pointer queue, keys
// into Input (the page's comings and goings are PageLife's). Touches on the canvas are taken, so the
// page neither scrolls nor zooms under a finger.
#include <emscripten/html5.h>

#include "platform/math.h"

class Engine;

class Html5Events {
 public:
  // Listens on the canvas of the page given by its CSS selector.
  Html5Events(Engine& engine, const char* canvas);
  ~Html5Events();
  Html5Events(const Html5Events&) = delete;
  Html5Events& operator=(const Html5Events&) = delete;

 private:
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  // A point in the canvas's CSS pixels, from its top left, in the screen's pixels from the bottom left.
  Vector2 ToScreen(long x, long y) const;

  Engine& _engine;
  const char* _canvas;
  long _finger = -1;  // the identifier of the finger that is the pointer, -1: none
  bool _mouseDown = false;
};
