#pragma once
// Whether two convex shapes overlap, for trigger volumes, which need to know only that and not the
// contact manifold of a collision: spheres and capsules by the distance of their segments, a sphere
// and a box by the sphere's distance from the box, other shapes by a distance test on their cores,
// which stops at the first proof of overlap instead of measuring how deep it goes.
#include <btBulletDynamicsCommon.h>

bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);
