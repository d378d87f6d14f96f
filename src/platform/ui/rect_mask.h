#pragma once
// Clips everything below it to its rectangle (a scissor rectangle of the screen pass; rotation is
// not followed, the clip is the rectangle's screen bounds).
#include "platform/component.h"

class RectMask : public Component {
  RS_REFLECT(RectMask, Component)

 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<RectMask>&) {}
};
