#include "simulation/player_trigger.h"

#include "core/events.h"
#include "core/utils.h"
#include "platform/physics/collider.h"
#include "simulation/enemy_info.h"

RS_REGISTER(PlayerTrigger)
RS_REGISTER(KillerTrigger)

void PlayerTrigger::Awake() { GlobalEvents::OnResurrectPlayer.Subscribe<&PlayerTrigger::ResurrectPlayer>(this); }

void PlayerTrigger::OnDestroy() { GlobalEvents::OnResurrectPlayer.Unsubscribe<&PlayerTrigger::ResurrectPlayer>(this); }

void PlayerTrigger::ResurrectPlayer() { _failed = false; }

void PlayerTrigger::OnTriggerEnter(Collider&) {
  if (_failed) return;
  _failed = true;
  GlobalEvents::OnLevelFailed.Raise();
}

void KillerTrigger::OnTriggerExit(Collider& other) {
  SceneObject& o = other.GetSceneObject();
  if (!Utils::IsEnemy(o)) return;
  if (EnemyInfo* info = o.GetComponentInParent<EnemyInfo>()) info->DamageEnemy(EnemyInfo::KILL_DAMAGE, true, nullptr);
}
