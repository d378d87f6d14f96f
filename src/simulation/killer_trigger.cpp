/*
 * Finds the EnemyInfo above an enemy collider that leaves the volume and deals it KILL_DAMAGE,
 * with toppling allowed.
 */
#include "simulation/killer_trigger.h"

#include "core/utils.h"
#include "platform/physics/collider.h"
#include "simulation/enemy_info.h"

void KillerTrigger::OnTriggerExit(Collider& other) {
  SceneObject& o = other.GetSceneObject();
  if (!Utils::IsEnemy(o)) return;
  if (EnemyInfo* info = o.GetComponentInParent<EnemyInfo>()) info->DamageEnemy(EnemyInfo::KILL_DAMAGE, true, nullptr);
}
