#include "platform/physics/bullet_world.h"

#include "platform/assert.h"

namespace {
// A crowd's objects are more than the cache holds, each a few lines of its own somewhere in memory:
// the walk over the bounds asks for those of an object some places ahead while it works on this one.
constexpr int PREFETCH_AHEAD = 6;
void Prefetch(const btCollisionObject& o) {
  // Its transforms, velocities from moves, shape and proxy, flags and activation.
  constexpr int LINES = 5, LINE = 64;
  for (int line = 0; line < LINES; ++line) __builtin_prefetch(reinterpret_cast<const char*>(&o) + line * LINE);
}

template <class Array>
void AtLeast(Array& array, int n) {
  if (array.capacity() < n) array.reserve(n + n / 2);
}
}  // namespace

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _islandManager(*this) {
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = &_islandManager;
  m_ownsIslandManager = false;
}

// ---- islands -----------------------------------------------------------------------------------

int BulletWorld::IslandOf(const btTypedConstraint* c) {
  const int a = c->getRigidBodyA().getIslandTag();
  return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

void BulletWorld::Islands::processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                                         int manifoldCount, int island) {
  if (island < 0) {  // islands not split: everything at once
    solver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, *info, nullptr, dispatcher);
    return;
  }
  if (next > 0 && IslandOf(joints[next - 1]) > island) next = 0;  // out of order: look from the start
  while (next < jointCount && IslandOf(joints[next]) < island) ++next;
  const int first = next;
  while (next < jointCount && IslandOf(joints[next]) == island) ++next;
  solver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, next > first ? &joints[first] : nullptr, next - first,
                     *info, nullptr, dispatcher);
}

void BulletWorld::Reserve() {
  AtLeast(m_sortedConstraints, getNumConstraints());
  AtLeast(_velocitiesBefore, getNumCollisionObjects());
}

void BulletWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  m_sortedConstraints.resize(m_constraints.size());
  for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
  m_sortedConstraints.quickSort([](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(a) < IslandOf(b); });
  _islands.info = &solverInfo;
  _islands.solver = m_constraintSolver;
  _islands.dispatcher = getDispatcher();
  _islands.joints = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
  _islands.jointCount = m_sortedConstraints.size();
  _islands.next = 0;
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &_islands);
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void BulletWorld::IslandManager::updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) {
  const btAlignedObjectArray<btCollisionObject*>& moving = world.Moving();
  for (int i = 0; i < moving.size(); ++i) {
    btCollisionObject* o = moving[i];
    RS_ASSERT(!o->isStaticOrKinematicObject(), "a body changed its motion without leaving the world");
    o->setIslandTag(i);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  initUnionFind(moving.size());
  findUnions(dispatcher, colWorld);
}

void BulletWorld::IslandManager::storeIslandActivationState(btCollisionWorld*) {
  const btAlignedObjectArray<btCollisionObject*>& moving = world.Moving();
  for (int i = 0; i < moving.size(); ++i) {
    btCollisionObject* o = moving[i];
    o->setIslandTag(getUnionFind().find(i));
    getUnionFind().getElement(i).m_sz = o->getWorldArrayIndex();
    o->setCompanionId(-1);
  }
}

const btAlignedObjectArray<btCollisionObject*>& BulletWorld::Moving() {
  if (!_movingStale) return _moving;
  _movingStale = false;
  _moving.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) _moving.push_back(m_nonStaticRigidBodies[i]);
  _moving.quickSort([](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  return _moving;
}

// ---- membership --------------------------------------------------------------------------------

void BulletWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  _movingStale = true;
  if (!o->isStaticOrKinematicObject()) return;
  o->setIslandTag(-1);
  o->setCompanionId(-2);
  o->setHitFraction(1);
}

void BulletWorld::removeCollisionObject(btCollisionObject* o) {
  _movingStale = true;  // the last object takes the place of the one that leaves
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void BulletWorld::addRigidBody(btRigidBody* body) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body);
  _bodyPlaces.Added(m_nonStaticRigidBodies, before);
}

void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  // Bullet's walks over its moving bodies (gravity, integration, sleeping, motion states, forces)
  // pass a kinematic body by, as it never sleeps: it stays out of their list.
  if (body->isKinematicObject()) {
    addCollisionObject(body, group, mask);
    return;
  }
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  _bodyPlaces.Added(m_nonStaticRigidBodies, before);
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
  _bodyPlaces.Remove(m_nonStaticRigidBodies, body);
  _movingStale = true;
  btCollisionWorld::removeCollisionObject(body);
}

void BulletWorld::addConstraint(btTypedConstraint* joint, bool disableCollisionsBetweenLinkedBodies) {
  const int before = m_constraints.size();
  btDiscreteDynamicsWorld::addConstraint(joint, disableCollisionsBetweenLinkedBodies);
  _jointPlaces.Added(m_constraints, before);
}

void BulletWorld::removeConstraint(btTypedConstraint* joint) {
  _jointPlaces.Remove(m_constraints, joint);
  joint->getRigidBodyA().removeConstraintRef(joint);
  joint->getRigidBodyB().removeConstraintRef(joint);
}

// ---- before the step ---------------------------------------------------------------------------

// Before a step Bullet walks every object to work out the kinematic bodies' velocities from their
// moves, and then again to refresh the bounds of the awake ones. Nothing in between reads a
// kinematic body (gravity and the prediction of motion move only the simulated ones), so both
// happen in the one walk over the bounds, in the same order. The simulated bodies' velocities from
// before the step (a new contact tells them) are kept here, before gravity changes them; the
// others' in that walk, each by its index in the world.
void BulletWorld::saveKinematicState(btScalar timeStep) {
  _velocitiesBefore.resize(m_collisionObjects.size());
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    const btRigidBody* body = m_nonStaticRigidBodies[i];
    _velocitiesBefore[body->getWorldArrayIndex()] = body->getLinearVelocity();
  }
  _kinematicStep = timeStep;
  _kinematicStateDue = _velocitiesKept = true;
}

// Bullet damps every simulated body's speeds and predicts its motion before a step, asleep or not,
// although most of a battle's fallen lie asleep. An asleep body is passed by: it does not move in
// the step, and what the prediction writes (the pose it would reach) is read only for an awake
// body, whose pose is predicted afresh at the start of every step it is awake. A body at rest has
// no speed to damp either: damping zero would give zero again.
void BulletWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    if (!body->getLinearVelocity().isZero() || !body->getAngularVelocity().isZero()) body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void BulletWorld::updateAabbs() {
  const bool kinematicState = _kinematicStateDue;
  _kinematicStateDue = false;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (i + PREFETCH_AHEAD < m_collisionObjects.size()) Prefetch(*m_collisionObjects[i + PREFETCH_AHEAD]);
    if (kinematicState && o->isStaticOrKinematicObject())
      if (btRigidBody* body = btRigidBody::upcast(o)) {
        _velocitiesBefore[i] = body->getLinearVelocity();
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
          body->saveKinematicState(_kinematicStep);
      }
    if (m_forceUpdateAllAabbs || o->isActive()) {
      updateSingleAabb(o);
      ReachFurther(*o);
    }
  }
}

void BulletWorld::ReachFurther(btCollisionObject& o) {
  // Bullet's bounds of a simulated body cover it now and where the step takes it.
  if (o.isStaticOrKinematicObject() || !o.getBroadphaseHandle()) return;
  const btVector3 motion = o.getInterpolationWorldTransform().getOrigin() - o.getWorldTransform().getOrigin();
  if (motion.length2() <= FAST_MOTION * FAST_MOTION) return;
  btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
  btVector3 low = proxy.m_aabbMin, high = proxy.m_aabbMax;
  low.setMin(low + motion);
  high.setMax(high + motion);
  getBroadphase()->setAabb(&proxy, low, high, getDispatcher());
}

btVector3 BulletWorld::VelocityBefore(const btCollisionObject& o) const {
  const int i = o.getWorldArrayIndex();
  if (!_velocitiesKept || i < 0 || i >= _velocitiesBefore.size()) return static_cast<const btRigidBody&>(o).getLinearVelocity();
  return _velocitiesBefore[i];
}
