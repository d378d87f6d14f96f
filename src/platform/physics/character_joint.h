#pragma once
// A ball-and-socket joint with twist and swing limits between this object's body and a connected body
// (none: the world). Its rest pose is the pose of the two bodies when the joint is first made.
#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

class btTypedConstraint;

class CharacterJoint : public Component {
  RS_REFLECT(CharacterJoint, Component)

 public:
  CharacterJoint();
  ~CharacterJoint() override;

  Handle<RigidBody> connectedBody;
  Vector3 anchor{0};          // the pivot, in this object's space
  Vector3 axis{1, 0, 0};      // twist axis, in this object's space
  Vector3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20;  // degrees
  float highTwistLimit = 70;
  float swing1Limit = 40;     // about the swing axis
  float swing2Limit = 40;     // about the third axis

  bool IsBuilt() const { return _constraint != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CharacterJoint>& t) {
    t.Field("connectedBody", &CharacterJoint::connectedBody).Field("anchor", &CharacterJoint::anchor);
    t.Field("axis", &CharacterJoint::axis).Field("swingAxis", &CharacterJoint::swingAxis);
    t.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit).Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    t.Field("swing1Limit", &CharacterJoint::swing1Limit).Field("swing2Limit", &CharacterJoint::swing2Limit);
  }

 private:
  friend class PhysicsScene;
  std::unique_ptr<btTypedConstraint> _constraint;
  RigidBody* _ownBody = nullptr;
  RigidBody* _otherBody = nullptr;
  bool _framesReady = false;
  bool _inSolver = false;  // in Bullet's world (one of its bodies is simulated)
  std::size_t _worldIndex = 0;
  // The joint frame in this object's frame and in the connected object's frame (or the world's).
  Vector3 _ownFramePos{0}, _otherFramePos{0};
  Quaternion _ownFrameRot{1, 0, 0, 0}, _otherFrameRot{1, 0, 0, 0};
};
