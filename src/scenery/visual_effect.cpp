/*
 * Switches an effect object when a global event concerns its own character. The base's Awake
 * subscribes through the virtual Subscribe and puts the object in the opposite of its played
 * state; the derived handlers filter by character and call PlayEffect.
 */
#include "scenery/visual_effect.h"

#include "core/events.h"
#include "core/timers.h"
#include "simulation/enemy_info.h"

void VisualEffect::Awake() {
  _subscription = Subscribe();
  _enemyInfo = GetSceneObject().GetComponentInParent<EnemyInfo>();
  if (SceneObject* effect = _damageEffect.Get()) effect->SetActive(!_turnOn);
}

void VisualEffect::PlayEffect() {
  SceneObject* effect = _damageEffect.Get();
  if (!effect) return;
  // Off first, since switching on an object that is already on would not restart it.
  if (_turnOn) effect->SetActive(false);
  effect->SetActive(_turnOn);
}

Subscription DamageEffect::Subscribe() { return GlobalEvents::Of(GetEngine()).OnEnemyWasDamaged.Connect<&DamageEffect::EnemyWasDamaged>(this); }

void DamageEffect::EnemyWasDamaged(EnemyInfo* enemy, int) {
  if (enemy && enemy == _enemyInfo.Get()) PlayEffect();
}

Subscription FriendSaveEffect::Subscribe() {
  return GlobalEvents::Of(GetEngine()).OnFriendWasSaved.Connect<&FriendSaveEffect::FriendWasSaved>(this);
}

void FriendSaveEffect::FriendWasSaved(EnemyInfo* friendInfo) {
  if (!friendInfo || friendInfo != _enemyInfo.Get()) return;
  Handle<FriendSaveEffect> self(this);
  Coroutines::Wait(GetEngine(), _delay, [self] {
    if (FriendSaveEffect* e = self.Get()) e->PlayEffect();
  });
}
