/*
 * Answers from the collider first and the body second, so a standalone trigger that moves with a
 * body still counts as itself.
 */
#include "platform/physics/physics_entry.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

SceneObject& PhysicsEntry::Owner() const { return collider ? collider->GetSceneObject() : body->GetSceneObject(); }

bool PhysicsEntry::IsTrigger() const { return collider && collider->IsTrigger(); }

Collider* PhysicsEntry::ColliderAt(int childIndex) const {
  if (collider) return collider;
  return body->ColliderAt(childIndex);
}
