/*
 * Stamps a Bullet object with flags and a collider id worked out from its current shape, which
 * must therefore be set first.
 */
#include "platform/physics/bullet_objects.h"

#include "platform/physics/collider.h"

namespace BulletObjects {
namespace {
// Children are not searched recursively, so a compound inside a compound counts as not convex; an
// empty compound passes.
bool AllConvex(const btCollisionShape& shape) {
  if (shape.isConvex()) return true;
  if (!shape.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!compound.getChildShape(i)->isConvex()) return false;
  return true;
}
}  // namespace

void Describe(btCollisionObject& o, bool trigger, const Collider* single) {
  // Replaces the whole index: a convex trigger gets 1 | 2 = 3.
  o.setUserIndex((trigger ? TRIGGER_OBJECT : 0) | (AllConvex(*o.getCollisionShape()) ? CONVEX_OBJECT : 0));
  const ObjectId id = single ? single->Id() : ObjectId{};
  o.setUserIndex2(static_cast<int>(id.index));
  o.setUserIndex3(static_cast<int>(id.generation));
}
}  // namespace BulletObjects
