// The joints of the physics scene: built as Bullet 6-DOF constraints once both their bodies are in
// the world, and in Bullet's solver only while one of their bodies is simulated.
#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_scene_bullet.h"
#include "platform/physics/rigid_body.h"
#include "platform/transform.h"

using namespace BulletConvert;

void PhysicsScene::AddJoint(CharacterJoint& joint) {
  PushIn(_joints, joint);
  _jointsPending = true;
}

void PhysicsScene::RemoveJoint(CharacterJoint& joint) {
  DropJoint(joint);
  SwapOut(_joints, joint);
}

void PhysicsScene::DropJoint(CharacterJoint& j) {
  if (!j._constraint) return;
  PutInSolver(j, false);
  j._constraint.reset();
  for (RigidBody* b : {j._ownBody, j._otherBody}) {
    if (!b) continue;
    auto& list = b->_joints;
    list.erase(std::remove(list.begin(), list.end(), &j), list.end());
  }
  j._ownBody = j._otherBody = nullptr;
  _jointsPending = true;
}

void PhysicsScene::DropJointsOf(RigidBody& body) {
  while (!body._joints.empty()) DropJoint(*body._joints.back());
}

void PhysicsScene::RefreshJointsOf(RigidBody& body) {
  for (CharacterJoint* j : body._joints)
    PutInSolver(*j, (j->_ownBody && j->_ownBody->Simulated()) || (j->_otherBody && j->_otherBody->Simulated()));
}

void PhysicsScene::PutInSolver(CharacterJoint& j, bool in) {
  // Out of the world rather than switched off: Bullet looks through every constraint of the world
  // for each island it solves, so the joints of crowds held by their animation would cost every step.
  if (j._inSolver == in) return;
  if (in) _bt->world.addConstraint(j._constraint.get(), true);
  else _bt->world.removeConstraint(j._constraint.get());
  j._inSolver = in;
}

void PhysicsScene::BuildJoints() {
  _jointsPending = false;
  for (CharacterJoint* j : _joints) {
    if (j->_constraint || !j->IsAlive()) continue;
    RigidBody* own = j->GetComponent<RigidBody>();
    RigidBody* other = j->connectedBody.Get();
    // Not yet (or never again) buildable: a body joining the world asks for another pass.
    if (!own || !own->InWorld() || (j->connectedBody.Id() && (!other || !other->InWorld()))) continue;
    const Transform& t = j->GetTransform();
    if (!j->_framesReady) {
      // The joint frame in the world now: this rest pose is where the limits are measured from.
      const Vector3 x = Math::Normalized(j->axis);
      const Vector3 z = Math::Normalized(glm::cross(x, j->swingAxis));
      const Vector3 y = glm::cross(z, x);
      const Quaternion frameRot = t.Rotation() * glm::quat_cast(glm::mat3(x, y, z));
      const Vector3 framePos = t.TransformPoint(j->anchor);
      j->_ownFramePos = glm::inverse(t.Rotation()) * (framePos - t.Position());
      j->_ownFrameRot = glm::inverse(t.Rotation()) * frameRot;
      const Vector3 op = other ? other->GetTransform().Position() : Vector3(0);
      const Quaternion oq = other ? other->GetTransform().Rotation() : Quaternion(1, 0, 0, 0);
      j->_otherFramePos = glm::inverse(oq) * (framePos - op);
      j->_otherFrameRot = glm::inverse(oq) * frameRot;
      j->_framesReady = true;
    }
    // Object frames to body frames (a body sits at its collider's centre).
    auto inBody = [](const RigidBody* b, const Vector3& p, const Quaternion& q) {
      const Quaternion inv = glm::inverse(b->_comRotation);
      return ToBt(inv * (p - b->_comOffset), inv * q);
    };
    const btTransform ownFrame = inBody(own, j->_ownFramePos, j->_ownFrameRot);
    // Bullet's first 6-DOF joint rather than its later spring joint (btGeneric6DofSpring2Constraint):
    // with no springs to drive, a dead ragdoll falls and settles alike with either (the ragdoll
    // settle test), and headless play costs a sixth fewer instructions with this one.
    btGeneric6DofConstraint* c;
    if (other)
      c = new btGeneric6DofConstraint(*other->_body, *own->_body, inBody(other, j->_otherFramePos, j->_otherFrameRot),
                                      ownFrame, true);
    else
      c = new btGeneric6DofConstraint(*own->_body, ownFrame, true);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    c->setAngularLowerLimit(btVector3(j->lowTwistLimit, -j->swing1Limit, -j->swing2Limit) * Math::Deg2Rad);
    c->setAngularUpperLimit(btVector3(j->highTwistLimit, j->swing1Limit, j->swing2Limit) * Math::Deg2Rad);
    j->_constraint.reset(c);
    j->_ownBody = own;
    j->_otherBody = other;
    own->_joints.push_back(j);
    if (other) other->_joints.push_back(j);
    PutInSolver(*j, own->Simulated() || (other && other->Simulated()));
  }
}
