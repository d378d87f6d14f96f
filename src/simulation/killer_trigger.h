#pragma once
// An authored volume that kills characters leaving it.
#include "platform/component.h"

class KillerTrigger : public Component {
  RS_REFLECT(KillerTrigger, Component)

 public:
  void OnTriggerExit(Collider& other) override;
};
