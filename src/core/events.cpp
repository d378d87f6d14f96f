#include "core/events.h"

#include "platform/engine.h"

void GlobalEvents::SetGamePaused(bool paused) {
  _isPaused = paused;
  if (Engine::Exists()) Engine::Current().SetPaused(Engine::PauseSource::Game, paused);
  OnPaused.Raise(paused);
}

std::size_t GlobalEvents::SubscriptionCount() {
  return OnEnemyWasDamaged.Count() +
         OnEnemyWasKilled.Count() +
         OnFriendWasSavedEntity.Count() +
         OnFriendWasSaved.Count() +
         OnKillEnemy.Count() +
         OnLevelFinished.Count() +
         OnTotalEnemiesWereCalculated.Count() +
         OnLevelFailed.Count() +
         OnLevelStarted.Count() +
         OnResurrectPlayer.Count() +
         OnWeaponStateWasUpdated.Count() +
         OnTargetClickedAndLevelStarted.Count() +
         OnShootInPoint.Count() +
         OnResourcesChanged.Count() +
         OnActiveWeaponChanged.Count() +
         OnTryToUnlockWeaponWithProgress.Count() +
         OnPaused.Count() +
         OnSelectWeaponForPreview.Count() +
         OnTryToGiveSpecialWeapon.Count() +
         OnSpecialWeaponWasChanged.Count() +
         OnChangeSplashState.Count() +
         RewardedVideoAvailabilityChangedEvent.Count();
}
