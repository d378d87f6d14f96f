#pragma once
// The game-wide event bus: every happening that more than one part cares about, with its arguments,
// plus the pause flag and the weather of the current level. Each engine's game session has one,
// which lives as long as the engine: GlobalEvents::Of(engine).OnLevelFinished.Raise().
#include <string>

#include "core/event.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics/raycast_hit.h"

class EnemyInfo;
class FriendConverter;
class EnemyConverter;
class WeaponConfig;

class GlobalEvents {
 public:
  static GlobalEvents& Of(Engine& engine) { return engine.Session<GlobalEvents>(); }
  explicit GlobalEvents(Engine& engine) : _engine(engine) {}
  GlobalEvents(const GlobalEvents&) = delete;
  GlobalEvents& operator=(const GlobalEvents&) = delete;

  Event<EnemyInfo*, int> OnEnemyWasDamaged;
  Event<EnemyInfo*> OnEnemyWasKilled;
  Event<FriendConverter*> OnFriendWasSavedEntity;
  Event<EnemyInfo*> OnFriendWasSaved;
  Event<EnemyConverter*> OnKillEnemy;
  Event<> OnLevelFinished;
  Event<int> OnTotalEnemiesWereCalculated;
  Event<> OnLevelFailed;
  Event<> OnLevelStarted;
  Event<> OnResurrectPlayer;
  Event<> OnWeaponStateWasUpdated;
  Event<> OnTargetClickedAndLevelStarted;
  Event<Vector3, const RaycastHit&> OnShootInPoint;
  Event<int> OnResourcesChanged;
  Event<const std::string&> OnActiveWeaponChanged;
  Event<WeaponConfig*> OnTryToUnlockWeaponWithProgress;
  Event<bool> OnPaused;
  Event<const std::string&> OnSelectWeaponForPreview;
  Event<> OnTryToGiveSpecialWeapon;
  Event<> OnSpecialWeaponWasChanged;
  Event<bool> OnChangeSplashState;
  Event<bool> RewardedVideoAvailabilityChangedEvent;

  // Written only through SetGamePaused.
  bool IsPaused() const { return _isPaused; }
  // Sets the flag (and the engine's pause) and raises OnPaused, also when the value does not change.
  void SetGamePaused(bool paused);

  // The weather set-up of the level being loaded; empty when none was ever applied.
  std::string WeatherUniqueId;

 private:
  Engine& _engine;
  bool _isPaused = false;
};
