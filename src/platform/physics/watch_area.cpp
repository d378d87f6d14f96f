/*
 * Keeps a box around a ragdoll's character in the scene's broadphase: the first Place adds it,
 * later ones move it. The entry behind the object's user pointer ties it to the ragdoll and holds
 * the partners that Clear looks at.
 */
#include "platform/physics/watch_area.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/physics_scene.h"

WatchArea::WatchArea(PhysicsScene& scene, ActiveRagdoll& ragdoll)
    : _scene(&scene), _entry(std::make_unique<PhysicsEntry>()), _object(std::make_unique<btCollisionObject>()) {
  _entry->watched = &ragdoll;
  _object->setUserPointer(_entry.get());
  _object->setUserIndex(BulletObjects::WATCH_OBJECT);
}

WatchArea::~WatchArea() {
  // The scene pointer may be gone by now, as a world torn down first lets go of its boxes.
  if (_scene && _proxy) _scene->RemoveWatch(*this);
}

void WatchArea::Place(const Vector3& centre, float reach) {
  if (!_scene) return;
  const Vector3 half(reach + MARGIN);
  _low = centre - half;
  _high = centre + half;
  const btVector3 low = BulletConvert::ToBt(_low), high = BulletConvert::ToBt(_high);
  if (_proxy) _scene->MoveWatch(*this, low, high);
  else _scene->AddWatch(*this, low, high);
}

bool WatchArea::Crosses(const Vector3& from, const Vector3& to, float radius) const {
  // The segment clipped to the box grown by the radius, slab by slab.
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float low = _low[axis] - radius, high = _high[axis] + radius;
    const float start = from[axis], along = to[axis] - start;
    // No movement along this axis: dividing would fail, so the start alone decides.
    if (along == 0) {
      if (start < low || start > high) return false;
      continue;
    }
    // For a box from 0 to 4, radius 1 and a path from -3 to 7, these are 0.2 and 0.8.
    float t0 = (low - start) / along, t1 = (high - start) / along;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}
