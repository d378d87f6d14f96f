/*
 * Subscribes to the level's finished and failed events in Awake and plays the sound set for each;
 * an unset sound is skipped.
 */
#include "scenery/level_end_sounds.h"

#include "core/events.h"

void LevelEndSounds::Awake() {
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelFinished.Connect<&LevelEndSounds::LevelFinished>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelFailed.Connect<&LevelEndSounds::LevelFailed>(this));
}

void LevelEndSounds::LevelFinished() {
  if (AudioSource* sound = _victory.Get()) sound->Play();
}

void LevelEndSounds::LevelFailed() {
  if (AudioSource* sound = _defeat.Get()) sound->Play();
}
