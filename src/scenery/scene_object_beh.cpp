/*
 * Runs the OnActivated callbacks once, on a bullet collision or a direct Activate call.
 */
#include "scenery/scene_object_beh.h"

#include "core/constants.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/scene_object.h"

void SceneObjectBeh::Activate() {
  if (_activated) return;
  // Set before the callbacks run, so one that calls Activate again returns at once.
  _activated = true;
  // Copied: a subscriber may add others.
  const std::vector<std::function<void()>> subscribers = OnActivated;
  for (const auto& f : subscribers)
    if (f) f();
}

void SceneObjectBeh::OnCollisionEnter(const Collision& collision) {
  if (collision.collider->GetSceneObject().Layer() == LayerMaskStruct::Bullet(GetEngine())) Activate();
}
