#include "platform/physics/character_joint.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

RS_REGISTER(CharacterJoint)

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() { PhysicsWorld::Get().AddJoint(*this); }

void CharacterJoint::OnDisable() {
  if (Engine::Exists()) PhysicsWorld::Get().RemoveJoint(*this);
}
