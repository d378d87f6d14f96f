#include "simulation/player_trigger.h"

#include "core/events.h"

RS_REGISTER(PlayerTrigger)

void PlayerTrigger::Awake() { GlobalEvents::OnResurrectPlayer.Subscribe<&PlayerTrigger::ResurrectPlayer>(this); }

void PlayerTrigger::OnDestroy() { GlobalEvents::OnResurrectPlayer.Unsubscribe<&PlayerTrigger::ResurrectPlayer>(this); }

void PlayerTrigger::ResurrectPlayer() { _failed = false; }

void PlayerTrigger::OnTriggerEnter(Collider&) {
  if (_failed) return;
  _failed = true;
  GlobalEvents::OnLevelFailed.Raise();
}
