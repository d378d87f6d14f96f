#include "core/utils.h"

#include "core/constants.h"

namespace Utils {
bool IsEnemy(const SceneObject& object) {
  return object.Layer() == Constants::PHYSICS_LAYER_ENEMY || object.Layer() == Constants::PHYSICS_LAYER_ENEMY_HIT;
}

void AttachWeaponWithPivot(Transform& weaponTrm, Transform& handPivot, Transform& weaponPivot) {
  weaponTrm.SetParent(nullptr, false);
  weaponTrm.SetLocalPosition(Vector3(0));
  weaponTrm.SetLocalRotation(Math::Identity());
  weaponTrm.SetLocalScale(Vector3(1));
  // The pivot's pose in the weapon's own frame.
  const Vector3 p = weaponPivot.Position();
  const Quaternion r = weaponPivot.Rotation();
  const Quaternion rotation = handPivot.Rotation() * glm::inverse(r);
  weaponTrm.SetPositionAndRotation(handPivot.Position() - rotation * p, rotation);
  weaponTrm.SetLocalScale(weaponPivot.LocalScale());
  weaponTrm.SetParent(&handPivot, true);
}
}  // namespace Utils
