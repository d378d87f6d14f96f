#pragma once
// Switches its own object off a while after it first appeared (once per component).
#include "platform/component.h"

class DisActiveObject : public Component {
  RS_REFLECT(DisActiveObject, Component)

 public:
  float time = 2;

  void Start() override;
  void DisActive();

  static void Reflect(TypeBuilder<DisActiveObject>& t) { t.Field("time", &DisActiveObject::time); }
};
