#include "platform/physics/convex_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace {
// A sphere or a capsule is a segment (a point for a sphere) grown by a radius.
bool Rounded(const btConvexShape& s, const btTransform& t, btVector3& from, btVector3& to, btScalar& radius) {
  if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    from = to = t.getOrigin();
    radius = static_cast<const btSphereShape&>(s).getRadius();
    return true;
  }
  if (s.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
  const auto& capsule = static_cast<const btCapsuleShape&>(s);
  const btVector3 half = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  from = t.getOrigin() - half;
  to = t.getOrigin() + half;
  radius = capsule.getRadius();
  return true;
}

// The squared distance between two segments (either may be a point).
btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  constexpr btScalar TINY = 1e-12f;
  btScalar s = 0, t = 0;
  if (a <= TINY && e <= TINY) return r.length2();
  if (a <= TINY) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= TINY) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > TINY ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// A sphere and a box: the sphere's centre against the box's core (the box less its margin), within
// both margins (a sphere's margin is its radius), as the distance test on the cores measures it.
bool SphereBoxOverlap(const btSphereShape& s, const btTransform& ts, const btBoxShape& box, const btTransform& tb) {
  const btVector3 p = tb.invXform(ts.getOrigin());
  const btVector3& core = box.getHalfExtentsWithoutMargin();
  const btVector3 nearest(btClamped(p.x(), -core.x(), core.x()), btClamped(p.y(), -core.y(), core.y()),
                          btClamped(p.z(), -core.z(), core.z()));
  const btScalar reach = s.getMargin() + box.getMargin();
  return (p - nearest).length2() <= reach * reach;
}
}  // namespace

bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btVector3 fromA, toA, fromB, toB;
  btScalar radiusA, radiusB;
  if (Rounded(a, ta, fromA, toA, radiusA) && Rounded(b, tb, fromB, toB, radiusB)) {
    const btScalar reach = radiusA + radiusB;
    return SegmentDistance2(fromA, toA, fromB, toB) <= reach * reach;
  }
  const int kindA = a.getShapeType(), kindB = b.getShapeType();
  if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
    return SphereBoxOverlap(static_cast<const btSphereShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
  if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
    return SphereBoxOverlap(static_cast<const btSphereShape&>(b), tb, static_cast<const btBoxShape&>(a), ta);
  const btVector3 between = tb.getOrigin() - ta.getOrigin();
  btGjkEpaSolver2::sResults result;
  if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, between, result)) return true;  // the cores meet
  return result.distance <= a.getMargin() + b.getMargin();
}
