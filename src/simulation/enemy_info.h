#pragma once
// The state of a non-player character: hit points, damage, toppling, freezing, death, the layers of
// its body parts and its walking flag.
#include <functional>

#include "core/event.h"
#include "platform/component.h"
#include "platform/scene_object.h"
#include "simulation/enemy_config.h"
#include "simulation/way_point_converter.h"

class RagDollController;
class AnimationHandler;
class HumanConverter;
class EnemyConverter;
class FriendConverter;

class EnemyInfo : public Component {
  RS_REFLECT(EnemyInfo, Component)

 public:
  static inline const int KILL_DAMAGE = 9999999;              // killer volumes and lethal scenery
  static inline const int RESURRECT_KILL_DAMAGE = 99999999;  // the enemies of a resurrected player's point

  Handle<WayPointConverter> WayPoint;
  EnemyConfig* Config = nullptr;
  Handle<SceneObject> KillZone;

  void Awake() override;
  void Update() override;

  // The one way to hurt a character. `callback` (a weapon's push) runs once the bodies are at rest.
  void DamageEnemy(int damage, bool canActivateRagDoll, std::function<void()> callback);
  void CheckForDeath();
  void FreezeModel(float duration);
  void Unfreeze();
  void ModelStoodUp();
  void StopWalking();
  void ContinueWalking();
  void StartBattle();
  // Puts every direct child but the kill zone, with all below it, on `layer`.
  void ApplyLayer(int layer);

  void OnKillEnemy(EnemyConverter* enemy);
  void FriendWasSavedEntity(FriendConverter* friendEntity);

  int HitPoints() const { return _hitPoints; }
  ::AnimationHandler* AnimationHandler() const;
  HumanConverter* Entity() const;
  void SetEntity(HumanConverter* entity);
  RagDollController* Controller() const;

  static void Reflect(TypeBuilder<EnemyInfo>& t) {
    t.Field("WayPoint", &EnemyInfo::WayPoint).Field("Config", &EnemyInfo::Config).Field("KillZone", &EnemyInfo::KillZone);
    t.Field("_farDistanceDamageObject", &EnemyInfo::_farDistanceDamageObject);
  }

 private:
  void SwitchOffFarDistanceObject();

  Handle<RagDollController> _controller;
  Handle<::AnimationHandler> _animationHandler;
  Handle<HumanConverter> _entity;
  int _hitPoints = 0;
  Handle<SceneObject> _farDistanceDamageObject;
  Subscriptions _subscriptions;
};
