/*
 * Combines a graphic's colour with its tint and the group alpha, and builds the vertices that
 * shapes are made of; enabling or disabling reports a layout change.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/ui_module.h"

void Graphic::OnEnable() { UiModule::LayoutChanged(*this); }
void Graphic::OnDisable() { UiModule::LayoutChanged(*this); }

Color Graphic::DrawColor(float alpha) const {
  return Color(color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * alpha);
}

UiVertex MakeVertex(const GraphicContext& context, Vector2 local, Vector2 uvMin, Vector2 uvMax, const UiRect& uvRect,
                    const Color& color, const Vector4& shape, Vector2 shapeCenter) {
  // A rectangle flat on either axis would divide by zero, so the vertex takes uvMin.
  const Vector2 f = uvRect.size.x != 0 && uvRect.size.y != 0 ? (local - uvRect.min) / uvRect.size : Vector2(0);
  return {context.frame.Apply(local), uvMin + (uvMax - uvMin) * f, color, local - shapeCenter, shape};
}
