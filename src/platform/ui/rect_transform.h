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
  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  // Each change tells the user interface to lay out again; setting the value it has costs nothing.
  void SetAnchorMin(Vector2 v) { Set(_anchorMin, v); }
  void SetAnchorMax(Vector2 v) { Set(_anchorMax, v); }
  void SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }
  void SetPivot(Vector2 v) { Set(_pivot, v); }
  void SetSizeDelta(Vector2 v) { Set(_sizeDelta, v); }
  void SetAnchoredPosition(Vector2 v) { Set(_anchoredPosition, v); }

  // Lays this rectangle out in its parent's frame (whose origin is the parent's pivot): the frame
  // of this element, and its rectangle in that frame.
  void Layout(const Affine2& parentFrame, const UiRect& parentRect, Affine2& frame, UiRect& rect) const;

  // Where the element lies on the screen now, in pixels from the bottom left: the bounds of its
  // four corners, found by walking up to its canvas. Empty when it is under no canvas.
  UiRect ScreenRect() const;
  Vector2 ScreenCenter() const { return ScreenRect().Center(); }
  // Moves the pivot onto a point of the screen (pixels from the bottom left).
  void SetScreenPosition(Vector2 screenPoint);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::_anchorMin).Field("anchorMax", &RectTransform::_anchorMax);
    t.Field("pivot", &RectTransform::_pivot).Field("sizeDelta", &RectTransform::_sizeDelta);
    t.Field("anchoredPosition", &RectTransform::_anchoredPosition);
  }

 private:
  void Set(Vector2& field, Vector2 v);

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _anchoredPosition{0, 0};
};

// The screen bounds of a rectangle of a frame: the box around its four mapped corners.
UiRect BoundsOnScreen(const Affine2& frame, const UiRect& rect);

// The frame and rectangle of any object under a canvas (one without a RectTransform fills its
// parent); false when it is under no canvas.
bool ElementLayout(const SceneObject& object, Affine2& frame, UiRect& rect);
