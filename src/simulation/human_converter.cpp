/*
 * Links a character's entity record to its root and registers it for the systems. Awake reads the
 * way point, speeds and animation handler from the root and hands the record to the root's
 * EnemyInfo, so each side can reach the other. The derived classes then add themselves to their
 * EntityManager list.
 */
#include "simulation/human_converter.h"

#include "core/events.h"
#include "simulation/animation_handler.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/head_manager.h"

Transform& HumanConverter::GetTransform() const {
  Transform& own = Component::GetTransform();
  return own.Parent() ? *own.Parent() : own;
}

namespace {
HeadManager* FindHead(Transform& t) {
  if (auto* h = t.GetSceneObject().GetComponent<HeadManager>()) return h;
  for (Transform* c : t.Children())
    if (HeadManager* h = FindHead(*c)) return h;
  return nullptr;
}
}  // namespace

Transform& HumanConverter::GetHeadTransform() const {
  if (SceneObject* pivot = _headPivot.Get()) return pivot->GetTransform();
  HeadManager* head = FindHead(GetTransform());
  // The fallback is not cached, so a head added later is still found.
  if (!head) return GetTransform();
  _headPivot = &head->GetTargetPivot().GetSceneObject();
  return head->GetTargetPivot();
}

void HumanConverter::Awake() {
  EnemyInfo* info = GetTransform().GetSceneObject().GetComponent<EnemyInfo>();
  // Without an EnemyInfo both speeds stay 0, yet the derived Awake still lists the character.
  if (!info) return;
  WayPoint = info->WayPoint;
  if (const EnemyConfig* config = info->Config) {
    _speed = config->MoveSpeed();
    _rotateSpeed = config->RotationSpeedInDegrees();
  }
  AnimationHandler = GetTransform().GetSceneObject().GetComponent<::AnimationHandler>();
  info->SetEntity(this);
  _enemyInfo = info;
}

EnemyInfo* HumanConverter::GetEnemyInfo() const { return _enemyInfo.Get(); }

Vector3 HumanConverter::Velocity() const {
  if (!MoveTo || IsPaused || IsDead || GlobalEvents::Of(GetEngine()).IsPaused()) return Vector3(0);
  const Vector3 at = GetTransform().Position();
  const Vector3 way(MoveTo->Position.x - at.x, 0, MoveTo->Position.z - at.z);
  const float d = glm::length(way);
  // Only the ground distance counts. For an offset of (3, 0, 4) and a speed of 2, d is 5 and the
  // result (1.2, 0, 1.6); at the target the zero result avoids a division by zero.
  return d > 1e-4f ? way * (_speed / d) : Vector3(0);
}

void HumanConverter::StartBattle() {
  if (EnemyInfo* info = _enemyInfo.Get()) info->StartBattle();
}

void EnemyConverter::Awake() {
  HumanConverter::Awake();
  EntityManager::Enemies(GetEngine()).emplace_back(this);
}

void FriendConverter::Awake() {
  HumanConverter::Awake();
  EntityManager::Friends(GetEngine()).emplace_back(this);
}
