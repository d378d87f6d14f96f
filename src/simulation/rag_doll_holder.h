/*
 * Keeps the settings of the move, which come from reflected data. Nothing happens while `_moving`
 * is off or the bone is absent; x and z keep their values throughout.
 */
#pragma once
// Eases a head bone to a fixed height.
#include "platform/component.h"
#include "platform/scene_object.h"

class RagDollHolder : public Component {
  RS_REFLECT(RagDollHolder, Component)

 public:
  void Update() override;

  static void Reflect(TypeBuilder<RagDollHolder>& t) {
    t.Field("_headBone", &RagDollHolder::_headBone).Field("_targetYPosition", &RagDollHolder::_targetYPosition);
    t.Field("_moving", &RagDollHolder::_moving).Field("_moveSpeed", &RagDollHolder::_moveSpeed);
  }

 private:
  Handle<SceneObject> _headBone;
  float _targetYPosition = 0;
  bool _moving = false;
  float _moveSpeed = 1;
};
