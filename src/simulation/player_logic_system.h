#pragma once
// The referee of a level: battles start and end, the player waits and walks on, friends are walked
// to safety, and the level is won.
#include "core/event.h"
#include "platform/math.h"
#include "simulation/component_system.h"

class WayPointConverter;
class PlayerConverter;

class PlayerLogicSystem : public ComponentSystem {
 public:
  using ComponentSystem::ComponentSystem;
  static inline const float FRIENDS_ANGLE = 20.0f;
  static inline const float FRIENDS_SPACING_MIN = 2.0f;
  static inline const float FRIENDS_SPACING_MAX = 3.0f;
  // After a continue every enemy still up within this many units of the player is thrown down and
  // away with this impulse (and half of it upward), so that the player has a moment to aim.
  static inline const float CONTINUE_CLEAR_RADIUS = 6.0f;
  static inline const float CONTINUE_PUSH = 60.0f;

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

  void OnDefeat();
  void ResurrectPlayer();
  void LevelStarted();
  void KillAllEnemiesAtMyPoint(WayPointConverter* point);
  void KnockDownEnemiesNear(const Vector3& at);

 private:
  void TryToStartBattle(PlayerConverter& player);
  void TryToStopBattle(PlayerConverter& player);
  void UpdateTimer(PlayerConverter& player);
  bool TryToStartWalking(PlayerConverter& player);
  void FriendsWalkingLogic();
  void CheckForSavedFriends(WayPointConverter* point);
  void MoveAllFriendsToSafeZone(const Vector3& playerPos);
  void CheckForLevelComplete();

  Subscriptions _subscriptions;
};
