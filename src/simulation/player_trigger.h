#pragma once
// The player's trigger volume: the first thing to reach it fails the level.
#include "platform/component.h"

class PlayerTrigger : public Component {
  RS_REFLECT(PlayerTrigger, Component)

 public:
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void ResurrectPlayer();
  bool Failed() const { return _failed; }

 private:
  bool _failed = false;
};

// An authored volume that kills characters leaving it.
class KillerTrigger : public Component {
  RS_REFLECT(KillerTrigger, Component)

 public:
  void OnTriggerExit(Collider& other) override;
};
