/*
 * Puts its object on the kill-zone layer and answers a collision with an enemy by dealing
 * KILL_DAMAGE to the EnemyInfo found from the collider's object upwards.
 */
#include "scenery/scene_object_kill.h"

#include "core/constants.h"
#include "core/utils.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "simulation/enemy_info.h"

void SceneObjectKill::Awake() { GetSceneObject().SetLayer(LayerMaskStruct::EnemyKillZone(GetEngine())); }

void SceneObjectKill::OnCollisionEnter(const Collision& collision) {
  SceneObject& other = collision.collider->GetSceneObject();
  if (!Utils::IsEnemy(other)) return;
  if (EnemyInfo* enemy = other.GetComponentInParent<EnemyInfo>()) enemy->DamageEnemy(EnemyInfo::KILL_DAMAGE, true, nullptr);
}
