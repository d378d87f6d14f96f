#pragma once
// The player's trigger volume: the first thing to reach it fails the level.
#include "core/event.h"
#include "platform/component.h"

class PlayerTrigger : public Component {
  RS_REFLECT(PlayerTrigger, Component)

 public:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void ResurrectPlayer();
  bool Failed() const { return _failed; }

 private:
  bool _failed = false;
  Subscription _resurrect;
};
