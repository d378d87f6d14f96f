#include "core/utils.h"

#include "core/constants.h"

namespace Utils {
bool IsEnemy(const SceneObject& object) {
  return object.Layer() == Constants::PHYSICS_LAYER_ENEMY || object.Layer() == Constants::PHYSICS_LAYER_ENEMY_HIT;
}
}  // namespace Utils
