// The physics scene's step, and what brings Bullet in line with the scene before it and before
// every query.
#include <chrono>

#include "platform/engine.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_scene_bullet.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

using namespace BulletConvert;

void PhysicsScene::SyncBodyToTransform(RigidBody& b) {
  if (!b._body->isInWorld()) return;  // it enters where its transform is then
  const Transform& t = b.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  if (pos == b._syncedPosition && rot == b._syncedRotation) return;
  b._syncedPosition = pos;
  b._syncedRotation = rot;
  const btTransform pose = ToBt(pos + rot * b._comOffset, rot * b._comRotation);
  b._body->setWorldTransform(pose);
  if (!b._isKinematic) b._body->setInterpolationWorldTransform(pose);
  b._body->activate(true);
  RefreshBounds(*b._body);
}

void PhysicsScene::FitBounds(btCollisionObject& o) {
  // A body's bounds in the broadphase reach ahead of it while it moves (BROADPHASE_REACH): once it
  // is asleep they shrink to the body, as Bullet's own update would make them, so that the pairs
  // found while it moved end.
  btVector3 low, high;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  _bt->broadphase.setAabbForceUpdate(o.getBroadphaseHandle(), low - threshold, high + threshold, &_bt->dispatcher);
}

void PhysicsScene::RefreshBounds(btCollisionObject& o) {
  // A step refreshes the bounds of every awake object before it looks for pairs, and whatever the
  // layer moves is awake: moves that bring Bullet in line for a step leave their bounds to it.
  if (_syncingForStep) _boundsLeftToStep = true;
  else _bt->world.updateSingleAabb(&o);
}

void PhysicsScene::RefreshWalks() {
  if (!_walksStale) return;
  _walksStale = false;
  _looseBodies.clear();
  _simulatedBodies.clear();
  for (RigidBody* b : _bodies) {
    if (!b->_ragdoll) _looseBodies.push_back(b);
    if (b->Simulated()) _simulatedBodies.push_back(b);
  }
  _standalones.clear();
  for (Collider* c : _colliders)
    if (c->Standalone()) _standalones.push_back(c);
}

void PhysicsScene::SyncFromTransforms() {
  if (!_bodiesToEnter.empty() || !_collidersToEnter.empty()) EnterPending();
  RefreshWalks();
  for (RigidBody* b : _looseBodies) SyncBodyToTransform(*b);
  for (Collider* c : _standalones) {
    const Transform& t = c->GetTransform();
    if (t.Position() == c->_syncedPosition && t.Rotation() == c->_syncedRotation) continue;
    PlaceStandalone(*c);
    if (!c->_isTrigger && c->_object->getActivationState() == ISLAND_SLEEPING) {
      c->_object->forceActivationState(ACTIVE_TAG);
      _movedStatics.emplace_back(c);
    }
    RefreshBounds(*c->_object);
  }
  // A query between that and the step (a step listener's) needs them now.
  if (_boundsLeftToStep && !_syncingForStep) {
    _bt->world.updateAabbs();
    _boundsLeftToStep = false;
  }
}

// One step, in phases: what was destroyed leaves; Bullet is brought in line with the scene and the
// joints waiting for their bodies are made; the step listeners drive their bodies; Bullet steps;
// the scene follows what Bullet moved; the pairs that touch are compared with the last step's and
// their notices handed out.
void PhysicsScene::Step(float dt) {
  if (_engine.DestructionsPending()) RemoveDestroyed();

  _syncingForStep = true;
  SyncFromTransforms();
  _syncingForStep = false;
  if (_jointsPending) BuildJoints();
  for (PhysicsStepListener* l : _listeners) l->BeforePhysicsStep(dt);
  RefreshWalks();  // the listeners may have switched bodies' motion

  _contacts.BeginStep();
  _bt->solver.Reserve(static_cast<int>(_simulatedBodies.size()), _bt->dispatcher.getNumManifolds(),
                      _bt->world.getNumConstraints(), _bt->world.getNumCollisionObjects());
  _bt->world.Reserve();
  _stepping = true;
  _bt->world.ForgetVelocities();
  const auto start = std::chrono::steady_clock::now();
  _bt->world.stepSimulation(dt, 0);
  _boundsLeftToStep = false;
  _bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++_steps;
  _stepping = false;

  AfterBulletStep();
  _contacts.Collect(_bt->dispatcher, _bt->world);
  _contacts.Dispatch();
}

void PhysicsScene::RemoveDestroyed() {
  // Bodies and colliders destroyed earlier in this frame leave before the step.
  for (std::size_t i = _colliders.size(); i-- > 0;)
    if (!_colliders[i]->IsAlive()) RemoveCollider(*_colliders[i]);
  // Every collider below a destroyed object was destroyed with it and has just gone: no look
  // below such a body for colliders to hand on.
  for (std::size_t i = _bodies.size(); i-- > 0;)
    if (RigidBody* b = _bodies[i]; !b->IsAlive()) RemoveBody(*b, !b->GetSceneObject().IsAlive());
}

void PhysicsScene::AfterBulletStep() {
  // Static colliders moved for the step rest again.
  for (const Handle<Collider>& h : _movedStatics)
    if (Collider* c = h.Get(); c && c->Standalone() && !c->_isTrigger) c->_object->forceActivationState(ISLAND_SLEEPING);
  _movedStatics.clear();

  // The simulated bodies: spins clamped, and the transforms of those that no ragdoll places moved
  // to their bodies.
  for (RigidBody* b : _simulatedBodies) {
    btRigidBody& rb = *b->_body;
    if (!rb.isActive()) {
      if (!b->_boundsFitted) FitBounds(rb);
      b->_boundsFitted = true;
      continue;
    }
    b->_boundsFitted = false;
    const btVector3 w = rb.getAngularVelocity();
    if (w.length2() > b->_maxAngularVelocity * b->_maxAngularVelocity)
      rb.setAngularVelocity(w * (b->_maxAngularVelocity / w.length()));
    if (!b->_ragdoll) {
      Transform& t = b->GetTransform();
      t.SetPositionAndRotation(b->Position(), b->Rotation());
      b->_syncedPosition = t.Position();
      b->_syncedRotation = t.Rotation();
    }
  }
}

PhysicsStats PhysicsScene::Stats() const {
  PhysicsStats s;
  s.bodies = static_cast<int>(_bodies.size());
  for (const RigidBody* b : _bodies) {
    if (!b->Simulated()) continue;
    ++s.simulated;
    if (b->_body->isActive()) ++s.awake;
  }
  s.colliders = static_cast<int>(_colliders.size());
  for (const CharacterJoint* j : _joints) s.joints += j->IsBuilt() ? 1 : 0;
  s.solvedJoints = _bt->world.getNumConstraints();
  s.pairs = _bt->pairs.getNumOverlappingPairs();
  s.manifolds = _bt->dispatcher.getNumManifolds();
  s.triggerPairs = _contacts.TriggerPairs();
  s.steps = _steps;
  s.bulletSeconds = _bulletSeconds;
  return s;
}
