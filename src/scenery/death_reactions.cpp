/*
 * Lets a character's own body react to its death. The base class finds the EnemyInfo above it and
 * subscribes to the global kill event; that event reports any character, so the handler compares
 * pointers and calls the virtual OnOwnDeath only for its own.
 */
#include "scenery/death_reactions.h"

#include "core/events.h"
#include "simulation/enemy_info.h"

void DeathReaction::Awake() {
  _enemyInfo = GetSceneObject().GetComponentInParent<EnemyInfo>();
  _killed = GlobalEvents::Of(GetEngine()).OnEnemyWasKilled.Connect<&DeathReaction::EnemyWasKilled>(this);
}

void DeathReaction::EnemyWasKilled(EnemyInfo* enemy) {
  if (enemy && enemy == _enemyInfo.Get()) OnOwnDeath();
}

void DeathMaterial::Awake() {
  // The base Awake makes the subscription; without this call OnOwnDeath would not be reached.
  DeathReaction::Awake();
  sRenderer = GetSceneObject().GetComponentInChildren<SkinnedMeshRenderer>();
}

void DeathMaterial::OnOwnDeath() {
  if (SkinnedMeshRenderer* r = sRenderer.Get()) r->sharedMaterial = _deadMaterial;
}

void DeathSound::OnOwnDeath() {
  if (AudioSource* sound = _sound.Get()) sound->Play();
}

void Dissolve::OnOwnDeath() {
  if (!isTestingNow) return;
  if (Animator* a = _animator.Get()) a->SetTrigger("dissolve");
}

void HideColliders::OnOwnDeath() {
  SceneObject* parent = colliderParent.Get();
  if (!parent) return;
  for (CapsuleCollider* c : parent->GetComponentsInChildren<CapsuleCollider>()) {
    poolC.emplace_back(c);
    c->SetEnabled(false);
  }
}

void HideWeapon::OnOwnDeath() {
  for (const auto& h : objs)
    if (SceneObject* o = h.Get()) o->SetActive(false);
}
