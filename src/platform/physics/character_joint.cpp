/*
 * Enters the joint into its engine's physics scene while the component is enabled and withdraws it
 * on disable.
 */
#include "platform/physics/character_joint.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_scene.h"

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() { PhysicsScene::Of(GetEngine()).AddJoint(*this); }

void CharacterJoint::OnDisable() {
  PhysicsScene::Of(GetEngine()).RemoveJoint(*this);
}
