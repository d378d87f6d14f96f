/*
 * Raises the level's failure on the first trigger contact and ignores further ones until a
 * resurrect event clears the mark.
 */
#include "simulation/player_trigger.h"

#include "core/events.h"

void PlayerTrigger::Awake() { _resurrect = GlobalEvents::Of(GetEngine()).OnResurrectPlayer.Connect<&PlayerTrigger::ResurrectPlayer>(this); }

void PlayerTrigger::ResurrectPlayer() { _failed = false; }

void PlayerTrigger::OnTriggerEnter(Collider&) {
  if (_failed) return;
  _failed = true;
  GlobalEvents::Of(GetEngine()).OnLevelFailed.Raise();
}
