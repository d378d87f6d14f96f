#pragma once
// The game-wide event bus: every happening that more than one part cares about, with its arguments,
// plus the pause flag and the weather of the current level. The bus lives for the whole run.
#include <string>

#include "core/event.h"
#include "platform/math.h"
#include "platform/physics/raycast_hit.h"

class EnemyInfo;
class FriendConverter;
class EnemyConverter;
class WeaponConfig;

class GlobalEvents {
 public:
  static inline Event<EnemyInfo*, int> OnEnemyWasDamaged;
  static inline Event<EnemyInfo*> OnEnemyWasKilled;
  static inline Event<FriendConverter*> OnFriendWasSavedEntity;
  static inline Event<EnemyInfo*> OnFriendWasSaved;
  static inline Event<EnemyConverter*> OnKillEnemy;
  static inline Event<> OnLevelFinished;
  static inline Event<int> OnTotalEnemiesWereCalculated;
  static inline Event<> OnLevelFailed;
  static inline Event<> OnLevelStarted;
  static inline Event<> OnResurrectPlayer;
  static inline Event<> OnWeaponStateWasUpdated;
  static inline Event<> OnTargetClickedAndLevelStarted;
  static inline Event<Vector3, const RaycastHit&> OnShootInPoint;
  static inline Event<int> OnResourcesChanged;
  static inline Event<const std::string&> OnActiveWeaponChanged;
  static inline Event<WeaponConfig*> OnTryToUnlockWeaponWithProgress;
  static inline Event<bool> OnPaused;
  static inline Event<const std::string&> OnSelectWeaponForPreview;
  static inline Event<> OnTryToGiveSpecialWeapon;
  static inline Event<> OnSpecialWeaponWasChanged;
  static inline Event<bool> OnChangeSplashState;
  static inline Event<bool> RewardedVideoAvailabilityChangedEvent;

  // Written only through SetGamePaused.
  static bool IsPaused() { return _isPaused; }
  // Sets the flag and raises OnPaused, also when the value does not change.
  static void SetGamePaused(bool paused);

  // The weather set-up of the level being loaded; empty when none was ever applied.
  static inline std::string WeatherUniqueId;

 private:
  static inline bool _isPaused = false;
};
