#pragma once
// Base of everything a widget draws: a colour (multiplied with the tint of a button's state and
// the alpha of canvas groups above) and whether it takes the pointer. The user interface module
// asks each active graphic for its shapes once per drawn frame.
#include "platform/component.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

struct GraphicContext {
  Affine2 frame;  // the element's frame to screen pixels
  UiRect rect;    // the element's rectangle in its frame
  float alpha = 1;
};

class Graphic : public Component {
  RS_REFLECT(Graphic, Component)

 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The colour drawn: own colour times the state tint and the groups' alpha.
  Color DrawColor(float alpha) const;
  void SetTint(const Color& tint) { _tint = tint; }
  const Color& Tint() const { return _tint; }

  virtual void Populate(DrawList& list, const GraphicContext& context) const = 0;

  // Switched on or off: the user interface lays out again.
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }

 private:
  Color _tint{1, 1, 1, 1};
};

// A quad of the element's frame with uv and shape attributes found linearly from the rectangle.
UiVertex MakeVertex(const GraphicContext& context, Vector2 local, Vector2 uvMin, Vector2 uvMax, const UiRect& uvRect,
                    const Color& color, const Vector4& shape, Vector2 shapeCenter);
