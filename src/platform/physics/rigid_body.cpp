/*
 * Keeps a body's settings in its own fields and hands them to the Bullet body it has while in a
 * physics scene. Setters store the value first, so a setting made without a Bullet body is kept.
 * ApplyMotionType turns the fields into mass, inertia and the kinematic flag, ApplySettings into
 * gravity, damping and continuous collision. Reads of pose and velocity first have a ragdoll place
 * a parked body, while pushes and velocity writes are dropped unless the simulation moves the
 * body, and otherwise wake it.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/physics/active_ragdoll.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/scene_object.h"

using namespace BulletConvert;

namespace {
// Bullet takes a mass of zero for an immovable body, so a simulated one is given at least this
// much.
constexpr float MIN_MASS = 1e-7f;
// A drag of d slows like v' = -d v; Bullet's damping keeps (1 - damping) of the speed per second.
float DampingOf(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() { PhysicsScene::Of(GetEngine()).AddBody(*this); }

void RigidBody::OnDisable() {
  if (_world) _world->RemoveBody(*this);
}

void RigidBody::OnLayerChanged() {
  if (_world) _world->ReaddBody(*this);
}

void RigidBody::OnPhysicsListenerAdded() {
  if (_world) _world->ListenerAdded(*this);
}

// The list follows the order of the compound's children, so a child index from Bullet works here
// too. An index that names no child, such as -1, gives the first collider.
Collider* RigidBody::ColliderAt(int index) const {
  if (_colliders.empty()) return nullptr;
  return index >= 0 && index < static_cast<int>(_colliders.size()) ? _colliders[static_cast<std::size_t>(index)]
                                                                   : _colliders[0];
}

bool RigidBody::Simulated() const { return !_isKinematic && !_ragdollKinematic; }

void RigidBody::ApplyMotionType() {
  if (!_body) return;
  // Both bits are cleared first, so that nothing of the former motion type is left when the flags
  // are written back below.
  int flags = _body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (Simulated()) {
    const float mass = std::max(_mass, MIN_MASS);
    btVector3 inertia(0, 0, 0);
    // A body without colliders has an empty compound for its shape, and no inertia of its own.
    const bool shapeless =
        !_shape || (_shape->isCompound() && static_cast<const btCompoundShape*>(_shape)->getNumChildShapes() == 0);
    // Bullet reads a zero inertia as one that cannot be turned. A body without a shape therefore
    // gets its mass on each axis: 2 kg gives (2, 2, 2).
    if (!shapeless)
      _shape->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * mass;
    _body->setMassProps(mass, inertia);
    // Forced: Bullet keeps DISABLE_DEACTIVATION (left by a kinematic spell) against a plain set.
    // Awake with its stillness counted afresh: a body asleep on a collider it has just lost would
    // otherwise fall asleep again at once, in the air.
    _body->forceActivationState(ACTIVE_TAG);
    _body->setDeactivationTime(0);
  } else {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    _body->setMassProps(0, btVector3(0, 0, 0));
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(DISABLE_DEACTIVATION);
  }
  // Comes after setMassProps, which marks a body of zero mass as static: writing the prepared
  // flags leaves it kinematic only.
  _body->setCollisionFlags(flags);
  // setMassProps changes only the local inverse inertia; the world one that torques use is derived
  // again here.
  _body->updateInertiaTensor();
}

void RigidBody::ApplySettings() {
  if (!_body || !_world) return;
  // Without this flag Bullet would put the world's gravity over the body's own when the body is
  // added or the world's gravity changes.
  _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  _body->setGravity(_useGravity && Simulated() ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));
  _body->setDamping(DampingOf(_drag), DampingOf(_angularDrag));
  // A threshold of zero switches Bullet's sweep off. The three other modes are all treated alike.
  if (_collisionDetectionMode == CollisionDetectionMode::Discrete) {
    _body->setCcdMotionThreshold(0);
    _body->setCcdSweptSphereRadius(0);
  } else {
    // Sweep a sphere that fits inside the shape whenever a step moves the body further than that.
    btVector3 centre;
    btScalar boundingRadius = 0;
    _shape->getBoundingSphere(centre, boundingRadius);
    btVector3 aabbMin, aabbMax;
    _shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    const btVector3 extent = (aabbMax - aabbMin) * 0.5f;
    // Bounds of 2 by 1 by 0.4 have half sizes 1, 0.5 and 0.2, so the radius is 0.18. The floor
    // keeps a flat or empty shape from giving zero, which would switch the sweep off.
    const float inner = std::max(0.001f, std::min({extent.x(), extent.y(), extent.z()}) * 0.9f);
    _body->setCcdSweptSphereRadius(inner);
    _body->setCcdMotionThreshold(inner);
  }
}

void RigidBody::SetMass(float mass) {
  _mass = mass;
  // Inertia depends on mass, so both are worked out again; this also wakes a simulated body. A
  // kinematic one keeps zero mass in Bullet until it is simulated again.
  if (_body) ApplyMotionType();
}

void RigidBody::SetUseGravity(bool use) {
  _useGravity = use;
  ApplySettings();
  // Bullet does not move a sleeping body, so without this the change would go unnoticed until
  // something else woke it.
  if (_body) _body->activate(true);
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  if (!_world) return;
  // Done before the body is added again, so that it enters with its new flags and mass.
  ApplyMotionType();
  _world->ReaddBody(*this);
}

void RigidBody::SetDrag(float drag) {
  _drag = drag;
  ApplySettings();
}

void RigidBody::SetAngularDrag(float drag) {
  _angularDrag = drag;
  ApplySettings();
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
  _maxAngularVelocity = std::max(0.0f, radiansPerSecond);
  // Writing the present spin back sends it through the clamp in SetAngularVelocity.
  if (_body && _body->getAngularVelocity().length() > _maxAngularVelocity)
    SetAngularVelocity(AngularVelocity());
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  _collisionDetectionMode = mode;
  ApplySettings();
}

void RigidBody::BringUpToDate() const {
  if (_parked && _ragdoll) _ragdoll->BringUpToDate();
}

Vector3 RigidBody::Velocity() const {
  BringUpToDate();
  return _body ? FromBt(_body->getLinearVelocity()) : Vector3(0);
}

void RigidBody::SetVelocity(const Vector3& v) {
  if (!_body || !Simulated()) return;
  _body->setLinearVelocity(ToBt(v));
  _body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
  BringUpToDate();
  return _body ? FromBt(_body->getAngularVelocity()) : Vector3(0);
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
  if (!_body || !Simulated()) return;
  const float len = glm::length(w);
  // Scaling the whole vector keeps the axis: with a limit of 7, a spin of length 14 is halved.
  _body->setAngularVelocity(ToBt(len > _maxAngularVelocity ? w * (_maxAngularVelocity / len) : w));
  _body->activate(true);
}

Vector3 RigidBody::WorldCenterOfMass() const {
  BringUpToDate();
  if (_body) return FromBt(_body->getCenterOfMassPosition());
  return GetTransform().Position();
}

Quaternion RigidBody::Rotation() const {
  BringUpToDate();
  if (!_body) return GetTransform().Rotation();
  // SyncBodyToTransform sets the Bullet rotation to the object's times _comRotation, so the
  // inverse on the right gives the object's back.
  return FromBt(_body->getWorldTransform().getRotation()) * glm::inverse(_comRotation);
}

Vector3 RigidBody::Position() const {
  BringUpToDate();
  if (!_body) return GetTransform().Position();
  // The offset is in the object's frame, hence the object's rotation and not Bullet's. Unrotated,
  // with an offset of (0, 1, 0), a Bullet origin at (0, 3, 0) puts the object at (0, 2, 0).
  return FromBt(_body->getWorldTransform().getOrigin()) - Rotation() * _comOffset;
}

// A parked body is asleep in Bullet only because it is parked.
bool RigidBody::IsSleeping() const { return _body && !_parked && !_body->isActive(); }

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (!_body || !Simulated()) return;
  const btVector3 f = ToBt(force);
  // The first two modes add up until the next step, the last two change the velocity at once. For
  // 2 kg, a value of 10 and a step of 0.02 s, leaving drag aside, the gains are 0.1, 0.2, 5 and 10
  // m/s.
  switch (mode) {
    case ForceMode::Force: _body->applyCentralForce(f); break;
    case ForceMode::Acceleration: _body->applyCentralForce(f * std::max(_mass, MIN_MASS)); break;
    case ForceMode::Impulse: _body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: _body->setLinearVelocity(_body->getLinearVelocity() + f); break;
  }
  _body->activate(true);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (!_body || !Simulated()) return;
  const float mass = std::max(_mass, MIN_MASS);
  btVector3 f = ToBt(force);
  // Bullet wants the point relative to the centre of mass, in world axes.
  const btVector3 arm = ToBt(worldPoint) - _body->getCenterOfMassPosition();
  switch (mode) {
    // Multiplying by the mass makes the change of the centre's speed independent of it; the spin
    // still depends on the inertia.
    case ForceMode::Acceleration: f *= mass; [[fallthrough]];
    case ForceMode::Force: _body->applyForce(f, arm); break;
    case ForceMode::VelocityChange: f *= mass; [[fallthrough]];
    case ForceMode::Impulse: _body->applyImpulse(f, arm); break;
  }
  _body->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!_body || !Simulated()) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: _body->applyTorque(t); break;
    // Torque is inertia times angular acceleration, and Bullet keeps only the inverse of the world
    // inertia, so it is inverted back.
    case ForceMode::Acceleration: _body->applyTorque(_body->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: _body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: _body->setAngularVelocity(_body->getAngularVelocity() + t); break;
  }
  _body->activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!_body || !Simulated()) return;
  const Vector3 at = WorldCenterOfMass();
  const float distance = glm::length(at - centre);
  if (radius > 0 && distance > radius) return;
  // The distance is to the real centre, not the lowered one: a force of 100 with radius 10 gives
  // 75 at a distance of 2.5.
  const float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
  Vector3 dir = Math::Normalized(at - (centre - Math::Up * upwardsModifier));
  // A body exactly at the lowered centre has no direction to be pushed in, so it goes up.
  if (dir == Vector3(0)) dir = Math::Up;
  AddForce(dir * strength, mode);
}
