#pragma once
// Small scene operations shared by several parts of the game.
#include <string>

#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/scene_object.h"

namespace Utils {
// A character's body: a standing ("Enemy") or knocked-down ("HitEnemy") character.
bool IsEnemy(const SceneObject& object);

// Clones a template into the template's own place: same parent, local position and rotation,
// scale 1, active. Returns the clone's T (nullptr when it has none, or when no copy can be made).
template <class T>
T* CloneObject(SceneObject& original) {
  Transform* parent = original.GetTransform().Parent();
  SceneObject* clone = CloneInto(original.Store().IsLive() ? original.Store() : original.GetEngine().Scene(), original, parent);
  if (!clone) return nullptr;
  clone->SetActive(true);
  Transform& t = clone->GetTransform();
  t.SetLocalScale(Vector3(1));
  t.SetLocalPosition(original.GetTransform().LocalPosition());
  t.SetLocalRotation(original.GetTransform().LocalRotation());
  if constexpr (std::is_same_v<T, SceneObject>) return clone;
  else return clone->GetComponent<T>();
}

// An authors' tool: the screen as a PNG under `fileName` in the player's data folder. Only the
// file name is used, so the picture cannot land outside that folder.
void MakeScreenShot(Engine& engine, const std::string& fileName);

// Places a weapon so that its pivot (a transform inside it) lies on the hand's grip point with the
// grip point's rotation; the weapon ends under handPivot with the world scale of the pivot's local
// scale, whatever the scale of the hand.
void AttachWeaponWithPivot(Transform& weaponTrm, Transform& handPivot, Transform& weaponPivot);

// The component T on the same object as `on`, added when missing.
template <class T>
T* GetOrAddComponent(Component& on) {
  if (T* t = on.GetComponent<T>()) return t;
  return on.GetSceneObject().AddComponent<T>();
}
}  // namespace Utils
