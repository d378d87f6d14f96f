#include "platform/physics/character_joint.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_scene.h"

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() { PhysicsScene::Get().AddJoint(*this); }

void CharacterJoint::OnDisable() {
  if (Engine::Exists()) PhysicsScene::Get().RemoveJoint(*this);
}
