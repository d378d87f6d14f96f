/*
 * Declares a base that filters the game-wide death event and five reactions that supply
 * OnOwnDeath. The authored fields go through Reflect, while the character and the subscription are
 * set by the base's Awake. Each reaction holds its own subscription, so several can serve the same
 * character.
 */
#pragma once
// What happens to a character's looks when it dies. Each reacts only to its own character's death.
#include <vector>

#include "core/event.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene_object.h"

class EnemyInfo;

// Common part: finds the character and hears about deaths.
class DeathReaction : public Component {
  RS_REFLECT(DeathReaction, Component)

 public:
  // An override must call this one too, as it does the lookup and the subscription.
  void Awake() override;
  void EnemyWasKilled(EnemyInfo* enemy);

 protected:
  // Reached only through EnemyWasKilled, once the killed character proved to be the one in
  // _enemyInfo.
  virtual void OnOwnDeath() = 0;
  Handle<EnemyInfo> _enemyInfo;

 private:
  Subscription _killed;
};

// Swaps the shared material of the body's skinned renderer on death.
class DeathMaterial : public DeathReaction {
  RS_REFLECT(DeathMaterial, DeathReaction)

 public:
  void Awake() override;
  static void Reflect(TypeBuilder<DeathMaterial>& t) { t.Field("_deadMaterial", &DeathMaterial::_deadMaterial); }

 protected:
  void OnOwnDeath() override;

 private:
  Material* _deadMaterial = nullptr;
  // Looked up among the children in Awake, so it is not a reflected field.
  Handle<SkinnedMeshRenderer> sRenderer;
};

// Plays a sound when its own character dies.
class DeathSound : public DeathReaction {
  RS_REFLECT(DeathSound, DeathReaction)

 public:
  static void Reflect(TypeBuilder<DeathSound>& t) { t.Field("_sound", &DeathSound::_sound); }

 protected:
  void OnOwnDeath() override;

 private:
  Handle<AudioSource> _sound;
};

// Fires the animator's "dissolve" trigger on death, provided isTestingNow is set.
class Dissolve : public DeathReaction {
  RS_REFLECT(Dissolve, DeathReaction)

 public:
  static void Reflect(TypeBuilder<Dissolve>& t) {
    t.Field("_animator", &Dissolve::_animator).Field("isTestingNow", &Dissolve::isTestingNow);
  }

 protected:
  void OnOwnDeath() override;

 private:
  Handle<Animator> _animator;
  bool isTestingNow = false;
};

// Disables the capsule colliders found under colliderParent; colliders of other shapes are left as
// they are.
class HideColliders : public DeathReaction {
  RS_REFLECT(HideColliders, DeathReaction)

 public:
  static void Reflect(TypeBuilder<HideColliders>& t) { t.Field("colliderParent", &HideColliders::colliderParent); }

 protected:
  void OnOwnDeath() override;

 private:
  Handle<SceneObject> colliderParent;
  std::vector<Handle<CapsuleCollider>> poolC;
};

// Deactivates the listed objects on death, skipping those that no longer exist.
class HideWeapon : public DeathReaction {
  RS_REFLECT(HideWeapon, DeathReaction)

 public:
  static void Reflect(TypeBuilder<HideWeapon>& t) { t.Field("objs", &HideWeapon::objs); }

 protected:
  void OnOwnDeath() override;

 private:
  std::vector<Handle<SceneObject>> objs;
};
