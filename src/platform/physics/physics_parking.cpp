// Bodies that follow their animation far from anything are left unmoved in Bullet (parked): asleep
// and with a broadphase mask of 0, so that no pair, contact or sweep finds where Bullet last had them.
// Their ragdoll places them again before anything could meet them (its watch area finds what comes
// near), and every query first asks the ragdolls to bring their parked bodies up to date.
#include <algorithm>

#include "platform/physics/active_ragdoll.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_scene_bullet.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/watch_area.h"

void PhysicsScene::Park(RigidBody& b) {
  if (b._parked) return;
  b._parked = true;
  // Out and in again: it enters with the mask that meets nothing, its pairs gone, asleep.
  if (b._body && b._body->isInWorld()) ReaddBody(b);
}

void PhysicsScene::Unpark(RigidBody& b) {
  if (!b._parked) return;
  b._parked = false;
  if (!b._body || !b._body->isInWorld()) return;
  // Its pairs are found afresh where its ragdoll has just placed it.
  ReaddBody(b);
  b.ApplyMotionType();  // awake again
}

void PhysicsScene::ParkedRagdoll(ActiveRagdoll& ragdoll, bool parked) {
  const auto it = std::find(_parkedRagdolls.begin(), _parkedRagdolls.end(), &ragdoll);
  if (parked && it == _parkedRagdolls.end()) _parkedRagdolls.push_back(&ragdoll);
  if (!parked && it != _parkedRagdolls.end()) _parkedRagdolls.erase(it);
}

void PhysicsScene::PrepareQuery(const Vector3& from, const Vector3& to, float radius) {
  SyncFromTransforms();
  BringParkedUpToDate(from, to, radius);
}

void PhysicsScene::BringParkedUpToDate(const Vector3& from, const Vector3& to, float radius) {
  // Only those the query passes near: the watch area holds the bodies wherever the animation has
  // taken them since the last step.
  for (ActiveRagdoll* r : _parkedRagdolls)
    if (!r->_watch || r->_watch->Crosses(from, to, radius)) r->BringUpToDate();
}

void PhysicsScene::RefreshBoundsOf(RigidBody& b) {
  if (b._body && b._body->isInWorld()) RefreshBounds(*b._body);
}

void PhysicsScene::AddWatch(WatchArea& w, const btVector3& low, const btVector3& high) {
  w._proxy = _bt->broadphase.createProxy(low, high, BOX_SHAPE_PROXYTYPE, w._object.get(), 0, 0, &_bt->dispatcher);
  w._object->setBroadphaseHandle(w._proxy);
  _watches.push_back(&w);
}

void PhysicsScene::MoveWatch(WatchArea& w, const btVector3& low, const btVector3& high) {
  _bt->broadphase.setAabb(w._proxy, low, high, &_bt->dispatcher);
}

void PhysicsScene::RemoveWatch(WatchArea& w) {
  _bt->broadphase.destroyProxy(w._proxy, &_bt->dispatcher);
  w._proxy = nullptr;
  w._object->setBroadphaseHandle(nullptr);
  _watches.erase(std::find(_watches.begin(), _watches.end(), &w));
}

void PhysicsScene::DetachWatches() {
  while (!_watches.empty()) {
    WatchArea& w = *_watches.back();
    RemoveWatch(w);
    w._scene = nullptr;
  }
  for (ActiveRagdoll* r : _parkedRagdolls) r->_parkedIn = nullptr;
  _parkedRagdolls.clear();
}
