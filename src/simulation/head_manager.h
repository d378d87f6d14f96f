#pragma once
// Markers on a character's body parts: the point to look at, a head collider, a part that
// projectiles stick to.
#include "platform/component.h"
#include "platform/scene_object.h"

class HeadManager : public Component {
  RS_REFLECT(HeadManager, Component)

 public:
  Handle<SceneObject> targetPivot;
  Transform& GetTargetPivot() const {
    SceneObject* pivot = targetPivot.Get();
    return pivot ? pivot->GetTransform() : GetTransform();
  }
  static void Reflect(TypeBuilder<HeadManager>& t) { t.Field("targetPivot", &HeadManager::targetPivot); }
};

class HeadTag : public Component {
  RS_REFLECT(HeadTag, Component)
};

class ColliderHitManager : public Component {
  RS_REFLECT(ColliderHitManager, Component)
};
