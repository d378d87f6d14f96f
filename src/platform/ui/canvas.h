#pragma once
// The root of a widget tree. Its reference resolution (1080x1920, portrait) is fitted into the
// screen so that nothing is cut off; the rest of the screen extends the canvas on the longer side.
// Canvases draw in order of `sortingOrder`, then in the order they were enabled; inside a canvas
// the hierarchy's order is the drawing order (later siblings on top). A canvas runs through the
// engine pause.
#include "platform/component.h"
#include "platform/ui/rect_transform.h"

class Canvas : public Component {
  RS_REFLECT(Canvas, Component)

 public:
  Vector2 referenceResolution{1080, 1920};
  int sortingOrder = 0;

  // Canvas units to screen pixels, for a screen of the given size.
  float ScaleFor(Vector2 screen) const;
  // The canvas's frame (canvas units to pixels) and its rectangle, for the current screen.
  void RootLayout(Affine2& frame, UiRect& rect) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder);
  }
};
