/*
 * Keeps two maps, keyed by the addresses of the game's objects and joints, whose entries own the
 * copies living in a second Bullet world. Follow marks the entries unseen, walks the game's
 * objects to add, rebuild or place their copies, lets FollowJoints do the same for joints, then
 * drops the entries left unseen. Step then advances the second world from those states, so a
 * Follow belongs before it. Collision shapes are shared with the game, not copied, and must
 * outlive the copies that use them.
 */
#include "bullet_mirror.h"

#include <cstdio>
#include <cstdlib>

#include "platform/physics/physics_world.h"

BulletMirror::BulletMirror(const btDiscreteDynamicsWorld& game, Resources& resources) : _game(game), _filter(resources) {
  _world.getPairCache()->setOverlapFilterCallback(&_filter);
  // The game's reach of the bounds, solver settings and gravity; bounds refreshed for what moves,
  // as a world with much still scenery would be set up (a moved still object is refreshed below).
  _broadphase.m_prediction = BROADPHASE_REACH;
  // The cast is there to call a non-const getter; the settings are copied by value and the game's
  // stay as they are.
  _world.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(game).getSolverInfo();
  _world.setGravity(game.getGravity());
  _world.setForceUpdateAllAabbs(false);
}

// Joints leave before the bodies they refer to, and both leave before the maps free them, since
// _world is destroyed after the maps and would still hold their pointers.
BulletMirror::~BulletMirror() {
  for (auto& [original, joint] : _joints) _world.removeConstraint(joint.constraint.get());
  for (auto& [original, copy] : _copies) _world.removeCollisionObject(copy.object.get());
}

int BulletMirror::Awake() const {
  int n = 0;
  const btCollisionObjectArray& objects = _world.getCollisionObjectArray();
  // A body that merely wants to deactivate still counts as awake; isActive turns false once it
  // sleeps or its simulation is disabled.
  for (int i = 0; i < objects.size(); ++i)
    if (!objects[i]->isStaticOrKinematicObject() && objects[i]->isActive()) ++n;
  return n;
}

// Expects an empty `copy.object` and an original that is already in a world, as the group and mask
// are read from its broadphase proxy. The shape, entry, group and mask noted here are what Follow
// compares later to detect a change.
void BulletMirror::Add(const btCollisionObject& original, Copy& copy) {
  const btBroadphaseProxy& proxy = *original.getBroadphaseHandle();
  copy.shape = original.getCollisionShape();
  copy.entry = original.getUserPointer();
  copy.group = proxy.m_collisionFilterGroup;
  copy.mask = proxy.m_collisionFilterMask;
  if (const btRigidBody* body = btRigidBody::upcast(&original)) {
    // Bullet keeps the inverse mass: 0.25 gives back a mass of 4, while 0 marks a body that forces
    // cannot move and stays 0 instead of dividing by zero.
    const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(copy.shape),
                                                  mass > 0 ? body->getLocalInertia() : btVector3(0, 0, 0));
    info.m_linearDamping = body->getLinearDamping();
    info.m_angularDamping = body->getAngularDamping();
    info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
    auto* rigid = new btRigidBody(info);
    copy.object.reset(rigid);
    rigid->setFlags(body->getFlags());
    rigid->setLinearFactor(body->getLinearFactor());
    rigid->setAngularFactor(body->getAngularFactor());
  } else {
    copy.object = std::make_unique<btCollisionObject>();
    copy.object->setCollisionShape(const_cast<btCollisionShape*>(copy.shape));
  }
  btCollisionObject& o = *copy.object;
  // Set before the object joins the world, because addRigidBody reads the flags to tell static and
  // kinematic bodies from dynamic ones.
  o.setCollisionFlags(original.getCollisionFlags());
  o.setUserPointer(copy.entry);
  o.setUserIndex(original.getUserIndex());
  o.setFriction(original.getFriction());
  o.setRollingFriction(original.getRollingFriction());
  o.setSpinningFriction(original.getSpinningFriction());
  o.setRestitution(original.getRestitution());
  o.setCcdMotionThreshold(original.getCcdMotionThreshold());
  o.setCcdSweptSphereRadius(original.getCcdSweptSphereRadius());
  o.setWorldTransform(original.getWorldTransform());
  o.setInterpolationWorldTransform(original.getWorldTransform());
  if (auto* rigid = btRigidBody::upcast(&o)) {
    _world.addRigidBody(rigid, copy.group, copy.mask);
    // Has to follow addRigidBody, which may overwrite a body's gravity with the world's.
    rigid->setGravity(btRigidBody::upcast(&original)->getGravity());
  } else {
    _world.addCollisionObject(&o, copy.group, copy.mask);
  }
}

void BulletMirror::Remove(Copy& copy) {
  if (auto* rigid = btRigidBody::upcast(copy.object.get())) _world.removeRigidBody(rigid);
  else _world.removeCollisionObject(copy.object.get());
  copy.object.reset();
}

void BulletMirror::Place(const btCollisionObject& original, Copy& copy) {
  btCollisionObject& o = *copy.object;
  // Compared before the pose is overwritten below; for a copy just added the two are equal.
  const bool moved = !(o.getWorldTransform() == original.getWorldTransform());
  if (auto* rigid = btRigidBody::upcast(&o)) {
    const btRigidBody& body = *btRigidBody::upcast(&original);
    if (rigid->isKinematicObject()) {
      // Bullet takes a moved body's velocity from its last pose to this one, as in the game's step.
      rigid->setInterpolationWorldTransform(o.getWorldTransform());
      // The old pose has to be saved first: a body moved by 0.1 in a step of 0.02 gets a speed of
      // 5 from the difference.
      o.setWorldTransform(original.getWorldTransform());
    } else {
      o.setWorldTransform(original.getWorldTransform());
      o.setInterpolationWorldTransform(original.getWorldTransform());
      // Replaces what the mirror's own last step left, so differences between the two worlds do
      // not build up over frames.
      rigid->setLinearVelocity(body.getLinearVelocity());
      rigid->setAngularVelocity(body.getAngularVelocity());
    }
  } else {
    o.setWorldTransform(original.getWorldTransform());
  }
  // The plain setter would refuse to leave the states that disable deactivation or simulation.
  o.forceActivationState(original.getActivationState());
  o.setDeactivationTime(original.getDeactivationTime());
  // The step refreshes the bounds of active objects alone, so one moved while inactive would keep
  // its old bounds and pairs. The test relies on the activation state set just above.
  if (moved && !o.isActive()) _world.updateSingleAabb(&o);
}

void BulletMirror::Follow() {
  for (auto& [original, copy] : _copies) copy.seen = false;
  const btCollisionObjectArray& objects = _game.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject& original = *objects[i];
    const btBroadphaseProxy& proxy = *original.getBroadphaseHandle();
    // A new address gets an empty entry here, which the missing object below turns into an Add.
    Copy& copy = _copies[&original];
    // Another object at the address of one gone, or one that took a new shape, group or mask (a
    // body that changed its motion), is copied afresh.
    if (copy.object && (copy.shape != original.getCollisionShape() || copy.entry != original.getUserPointer() ||
                        copy.group != proxy.m_collisionFilterGroup || copy.mask != proxy.m_collisionFilterMask ||
                        !btRigidBody::upcast(copy.object.get()) != !btRigidBody::upcast(&original) ||
                        copy.object->isStaticOrKinematicObject() != original.isStaticOrKinematicObject())) {
      // Joints on the old copy go before it is freed. Their entries stay with a null constraint,
      // which makes FollowJoints rebuild them even though the game's bodies are the same.
      for (auto& [c, joint] : _joints)
        if (joint.constraint && (&joint.constraint->getRigidBodyA() == copy.object.get() ||
                                 &joint.constraint->getRigidBodyB() == copy.object.get())) {
          _world.removeConstraint(joint.constraint.get());
          joint.constraint.reset();
        }
      Remove(copy);
    }
    if (!copy.object) Add(original, copy);
    Place(original, copy);
    copy.seen = true;
  }
  // Runs once every current body has its copy, which CopyOf demands, and before departed copies
  // are freed, as old joints may still refer to them.
  FollowJoints();
  for (auto it = _copies.begin(); it != _copies.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    Remove(it->second);
    it = _copies.erase(it);
  }
}

btRigidBody* BulletMirror::CopyOf(const btRigidBody& original) {
  if (&original == &btTypedConstraint::getFixedBody()) return &btTypedConstraint::getFixedBody();
  const auto it = _copies.find(&original);
  if (it == _copies.end() || !it->second.object) {
    std::fprintf(stderr, "bullet mirror: a joint's body is not in the game's world\n");
    std::abort();
  }
  return btRigidBody::upcast(it->second.object.get());
}

void BulletMirror::FollowJoints() {
  for (auto& [original, joint] : _joints) joint.seen = false;
  for (int i = 0; i < _game.getNumConstraints(); ++i) {
    const btTypedConstraint& original = *_game.getConstraint(i);
    if (original.getConstraintType() != D6_CONSTRAINT_TYPE) {
      std::fprintf(stderr, "bullet mirror: the game's world holds a joint of a kind it cannot copy (%d)\n",
                   original.getConstraintType());
      std::abort();
    }
    // The type check above is what makes this downcast valid.
    const auto& six = static_cast<const btGeneric6DofConstraint&>(original);
    Joint& joint = _joints[&original];
    joint.seen = true;
    // For a joint between the same two bodies just the enabled flag is refreshed; frames and
    // limits are read when it is built.
    if (joint.constraint && joint.a == &original.getRigidBodyA() && joint.b == &original.getRigidBodyB()) {
      joint.constraint->setEnabled(original.isEnabled());
      continue;
    }
    // The world must let go of the old constraint before the assignment below destroys it.
    if (joint.constraint) _world.removeConstraint(joint.constraint.get());
    btRigidBody* a = CopyOf(original.getRigidBodyA());
    btRigidBody* b = CopyOf(original.getRigidBodyB());
    joint.constraint = std::make_unique<btGeneric6DofConstraint>(*a, *b, six.getFrameOffsetA(), six.getFrameOffsetB(),
                                                                 six.getUseLinearReferenceFrameA());
    btVector3 v;
    six.getLinearLowerLimit(v);
    joint.constraint->setLinearLowerLimit(v);
    six.getLinearUpperLimit(v);
    joint.constraint->setLinearUpperLimit(v);
    six.getAngularLowerLimit(v);
    joint.constraint->setAngularLowerLimit(v);
    six.getAngularUpperLimit(v);
    joint.constraint->setAngularUpperLimit(v);
    joint.constraint->setEnabled(original.isEnabled());
    joint.a = &original.getRigidBodyA();
    joint.b = &original.getRigidBodyB();
    // Passing true keeps the two joined bodies from colliding with each other.
    _world.addConstraint(joint.constraint.get(), true);
  }
  for (auto it = _joints.begin(); it != _joints.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    // Null when Follow dropped the constraint with a replaced body and the game's joint went in
    // the same frame.
    if (it->second.constraint) _world.removeConstraint(it->second.constraint.get());
    it = _joints.erase(it);
  }
}

void BulletMirror::Step(int steps, float dt) {
  // With zero substeps allowed, Bullet takes one step of exactly `dt` per call and carries no
  // leftover time: 2 steps of 0.02 advance the world by 0.04.
  for (int i = 0; i < steps; ++i) _world.stepSimulation(dt, 0);
}
