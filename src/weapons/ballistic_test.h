#pragma once
// An authoring tool: fires a body from a start point at a target on the ballistic arc, when it
// starts and whenever S is pressed, logging every step of the solution.
#include "platform/component.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

class BallisticTest : public Component {
  RS_REFLECT(BallisticTest, Component)

 public:
  void Start() override;
  void Update() override;
  void Fire();

  static void Reflect(TypeBuilder<BallisticTest>& t) {
    t.Field("_body", &BallisticTest::_body).Field("_startPoint", &BallisticTest::_startPoint);
    t.Field("_target", &BallisticTest::_target).Field("_speed", &BallisticTest::_speed);
  }

 private:
  Handle<RigidBody> _body;
  Handle<SceneObject> _startPoint;
  Handle<SceneObject> _target;
  float _speed = 10;
};
