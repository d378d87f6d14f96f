#pragma once
// The rectangle of a widget inside its parent's: anchors (min, max) as fractions of the parent's
// rectangle, a pivot as a fraction of its own, a size added to the anchors' span and the pivot's
// position from the anchors' reference point. The object's local scale and rotation (about z)
// apply around the pivot. Units are those of the canvas (a 1080x1920 reference screen).
#include "platform/component.h"
#include "platform/ui/affine2.h"

struct UiRect {
  Vector2 min{0};
  Vector2 size{0};
  Vector2 Max() const { return min + size; }
  Vector2 Center() const { return min + size * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
  RS_REFLECT(RectTransform, Component)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition{0, 0};

  // Lays this rectangle out in its parent's frame (whose origin is the parent's pivot): the frame
  // of this element, and its rectangle in that frame.
  void Layout(const Affine2& parentFrame, const UiRect& parentRect, Affine2& frame, UiRect& rect) const;

  // Where the element lies on the screen now, in pixels from the bottom left: the bounds of its
  // four corners, found by walking up to its canvas. Empty when it is under no canvas.
  UiRect ScreenRect() const;
  Vector2 ScreenCenter() const { return ScreenRect().Center(); }
  // Moves the pivot onto a point of the screen (pixels from the bottom left).
  void SetScreenPosition(Vector2 screenPoint);

  static void Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin).Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot).Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  }
};

// The screen bounds of a rectangle of a frame: the box around its four mapped corners.
UiRect BoundsOnScreen(const Affine2& frame, const UiRect& rect);

// The frame and rectangle of any object under a canvas (one without a RectTransform fills its
// parent); false when it is under no canvas.
bool ElementLayout(const SceneObject& object, Affine2& frame, UiRect& rect);
