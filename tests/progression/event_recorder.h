/*
 * Collects what the engine's global progression events report, so that a test can compare it
 * afterwards. The constructor connects one private handler to each event it follows, and the
 * handlers append the event's value or count the call in the public fields. Only events raised
 * after construction are seen.
 */
#pragma once
// Records the progression events raised while it lives.
#include <string>
#include <vector>

#include "core/events.h"

class EventRecorder {
 public:
  explicit EventRecorder(Engine& engine) {
    GlobalEvents& events = GlobalEvents::Of(engine);
    _subscriptions.Add(events.OnResourcesChanged.Connect<&EventRecorder::Resources>(this));
    _subscriptions.Add(events.OnActiveWeaponChanged.Connect<&EventRecorder::ActiveWeapon>(this));
    _subscriptions.Add(events.OnWeaponStateWasUpdated.Connect<&EventRecorder::WeaponState>(this));
    _subscriptions.Add(events.OnTryToUnlockWeaponWithProgress.Connect<&EventRecorder::UnlockWithProgress>(this));
    _subscriptions.Add(events.OnTryToGiveSpecialWeapon.Connect<&EventRecorder::GiveSpecial>(this));
    _subscriptions.Add(events.OnSpecialWeaponWasChanged.Connect<&EventRecorder::SpecialChanged>(this));
  }
  // The connections hold the address of this object, so a copy would receive no events of its own.
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  std::vector<int> resources;
  std::vector<std::string> activeWeapons;
  std::vector<WeaponConfig*> unlockWithProgress;
  int weaponStateUpdates = 0;
  int specialOffers = 0;
  int specialChanges = 0;

 private:
  void Resources(int coins) { resources.push_back(coins); }
  void ActiveWeapon(const std::string& name) { activeWeapons.push_back(name); }
  void WeaponState() { ++weaponStateUpdates; }
  void UnlockWithProgress(WeaponConfig* config) { unlockWithProgress.push_back(config); }
  void GiveSpecial() { ++specialOffers; }
  void SpecialChanged() { ++specialChanges; }

  // Declared last and so destroyed first, while the vectors that the handlers write to still
  // exist.
  Subscriptions _subscriptions;
};
