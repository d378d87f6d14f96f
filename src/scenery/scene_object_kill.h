#pragma once
// Lethal scenery: an enemy that collides with it is killed outright; friends are spared.
#include "platform/component.h"

class SceneObjectKill : public Component {
  RS_REFLECT(SceneObjectKill, Component)

 public:
  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;
};
