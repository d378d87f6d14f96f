/*
 * Turns anchors, pivot, size and position into a frame, whose origin is the element's pivot, and a
 * rectangle in that frame. ElementLayout climbs to the nearest canvas, then lays out each level on
 * the way back down; ScreenRect and SetScreenPosition go through it, so they work from current
 * values and need no earlier layout pass. Setters and enabling only flag the interface module,
 * which does its own walk later.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_module.h"

namespace {
// The object's own turn about z and its scale in the plane.
Affine2 OwnTurnAndScale(const SceneObject& object, Vector2 at) {
  const Transform& t = object.GetTransform();
  const Vector3 s = t.LocalScale();
  // The turn is the angle of the rotated x axis: an axis of (0, 1, 0) gives 90 degrees.
  const Vector3 axis = t.LocalRotation() * Vector3(1, 0, 0);
  return Affine2::Make(at, std::atan2(axis.y, axis.x), Vector2(s.x, s.y));
}
}  // namespace

void RectTransform::Set(Vector2& field, Vector2 v) {
  if (field == v) return;
  field = v;
  UiModule::LayoutChanged(*this);
}

void RectTransform::OnEnable() { UiModule::LayoutChanged(*this); }
void RectTransform::OnDisable() { UiModule::LayoutChanged(*this); }

void RectTransform::Layout(const Affine2& parentFrame, const UiRect& parentRect, Affine2& frame, UiRect& rect) const {
  const Vector2 aMin = parentRect.min + _anchorMin * parentRect.size;
  const Vector2 aMax = parentRect.min + _anchorMax * parentRect.size;
  // In a parent 1080 wide, anchors 0 and 1 with a size delta of -40 give 1080 - 40 = 1040.
  const Vector2 size = aMax - aMin + _sizeDelta;
  const Vector2 at = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
  frame = parentFrame * OwnTurnAndScale(GetSceneObject(), at);
  rect = {-_pivot * size, size};
}

bool ElementLayout(const SceneObject& object, Affine2& frame, UiRect& rect) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    canvas->RootLayout(frame, rect);
    return true;
  }
  const Transform* parent = object.GetTransform().Parent();
  if (!parent) return false;
  Affine2 parentFrame;
  UiRect parentRect;
  if (!ElementLayout(parent->GetSceneObject(), parentFrame, parentRect)) return false;
  if (const RectTransform* r = object.GetComponent<RectTransform>()) {
    r->Layout(parentFrame, parentRect, frame, rect);
  } else {
    frame = parentFrame;
    rect = parentRect;
  }
  return true;
}

UiRect BoundsOnScreen(const Affine2& frame, const UiRect& rect) {
  const Vector2 corners[4] = {frame.Apply(rect.min), frame.Apply({rect.Max().x, rect.min.y}), frame.Apply(rect.Max()),
                              frame.Apply({rect.min.x, rect.Max().y})};
  // Once turned, the mapped min and max are no longer the extremes, so all four corners count.
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
  const Transform* parent = GetTransform().Parent();
  Affine2 frame;
  UiRect rect;
  Vector2 local;
  if (!parent || !ElementLayout(parent->GetSceneObject(), frame, rect) || !frame.Unapply(screenPoint, local)) return;
  const Vector2 aMin = rect.min + _anchorMin * rect.size;
  const Vector2 aMax = rect.min + _anchorMax * rect.size;
  // Layout's formula for the pivot, solved for the anchored position; the frame is the parent's,
  // so the object's own turn and scale play no part.
  SetAnchoredPosition(local - (aMin + (aMax - aMin) * _pivot));
}

UiRect RectTransform::ScreenRect() const {
  Affine2 frame;
  UiRect rect;
  if (!ElementLayout(GetSceneObject(), frame, rect)) return {};
  return BoundsOnScreen(frame, rect);
}
