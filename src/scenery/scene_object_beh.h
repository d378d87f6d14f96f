#pragma once
// Turns the first projectile hit on a piece of scenery into a one-time "activated" notice.
#include <functional>
#include <vector>

#include "platform/component.h"

class SceneObjectBeh : public Component {
  RS_REFLECT(SceneObjectBeh, Component)

 public:
  std::vector<std::function<void()>> OnActivated;

  void Activate();
  bool Activated() const { return _activated; }
  void OnCollisionEnter(const Collision& collision) override;

 private:
  bool _activated = false;
};
