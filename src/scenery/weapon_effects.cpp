/*
 * Plays weapon effects on a scene object of the effect's own or on the enemy that was hit, and
 * does nothing when the target it needs is absent.
 */
#include "scenery/weapon_effects.h"

#include "core/timers.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "simulation/animation_handler.h"
#include "simulation/enemy_info.h"

void EffectActivateObject::Play() {
  if (SceneObject* o = _effectObject.Get()) o->SetActive(false);
  Handle<EffectActivateObject> self(this);
  // The wait holds a handle, not a plain pointer, because the effect may be gone before the delay
  // ends.
  Coroutines::Wait(GetEngine(), _delay, [self] {
    if (EffectActivateObject* e = self.Get())
      if (SceneObject* o = e->_effectObject.Get()) o->SetActive(true);
  });
}

void EffectAnimateEnemy::PlayWithEnemy(EnemyInfo* enemy, Vector3) {
  if (AnimationHandler* a = enemy ? enemy->AnimationHandler() : nullptr) a->SetTrigger(_triggerName);
}

void EffectChangeMaterial::PlayWithEnemy(EnemyInfo* enemy, Vector3) {
  if (!enemy) return;
  // Only the one renderer that the search returns gets the material.
  if (auto* r = enemy->GetSceneObject().GetComponentInChildren<SkinnedMeshRenderer>())
    r->sharedMaterial = _newMaterial;
}

void EffectFreeze::PlayWithEnemy(EnemyInfo* enemy, Vector3) {
  if (enemy) enemy->FreezeModel(_duration);
}
