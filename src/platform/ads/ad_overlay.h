#pragma once
// What the local test network shows while a video plays: a full-screen advert over everything,
// with a title, the seconds left and a close control. It takes every tap. The game is paused under
// it by the window that asked for the advert (victory, defeat, or one over the paused main screen).
#include "platform/object.h"

class Engine;
class Label;
class SceneObject;

class AdOverlay {
 public:
  // Shows the advert; `onClose` runs when the viewer taps the close control.
  AdOverlay(Engine& engine, void (*onClose)(void*), void* context);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void SetSecondsLeft(double seconds);
  SceneObject* Root() const;

 private:
  Handle<SceneObject> _root;
  Handle<Label> _countdown;
  int _shown = -1;
};
