#pragma once
// The stings of a level's end: one sound when it is won, another when it is lost.
#include "core/event.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"

class LevelEndSounds : public Component {
  RS_REFLECT(LevelEndSounds, Component)

 public:
  void Awake() override;
  void LevelFinished();
  void LevelFailed();

  static void Reflect(TypeBuilder<LevelEndSounds>& t) {
    t.Field("_victory", &LevelEndSounds::_victory).Field("_defeat", &LevelEndSounds::_defeat);
  }

 private:
  Handle<AudioSource> _victory;
  Handle<AudioSource> _defeat;
  Subscriptions _subscriptions;
};
