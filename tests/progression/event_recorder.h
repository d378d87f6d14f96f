#pragma once
// Records the progression events raised while it lives.
#include <string>
#include <vector>

#include "core/events.h"

class EventRecorder {
 public:
  EventRecorder() {
    GlobalEvents::OnResourcesChanged.Subscribe<&EventRecorder::Resources>(this);
    GlobalEvents::OnActiveWeaponChanged.Subscribe<&EventRecorder::ActiveWeapon>(this);
    GlobalEvents::OnWeaponStateWasUpdated.Subscribe<&EventRecorder::WeaponState>(this);
    GlobalEvents::OnTryToUnlockWeaponWithProgress.Subscribe<&EventRecorder::UnlockWithProgress>(this);
    GlobalEvents::OnTryToGiveSpecialWeapon.Subscribe<&EventRecorder::GiveSpecial>(this);
    GlobalEvents::OnSpecialWeaponWasChanged.Subscribe<&EventRecorder::SpecialChanged>(this);
  }
  ~EventRecorder() {
    GlobalEvents::OnResourcesChanged.Unsubscribe<&EventRecorder::Resources>(this);
    GlobalEvents::OnActiveWeaponChanged.Unsubscribe<&EventRecorder::ActiveWeapon>(this);
    GlobalEvents::OnWeaponStateWasUpdated.Unsubscribe<&EventRecorder::WeaponState>(this);
    GlobalEvents::OnTryToUnlockWeaponWithProgress.Unsubscribe<&EventRecorder::UnlockWithProgress>(this);
    GlobalEvents::OnTryToGiveSpecialWeapon.Unsubscribe<&EventRecorder::GiveSpecial>(this);
    GlobalEvents::OnSpecialWeaponWasChanged.Unsubscribe<&EventRecorder::SpecialChanged>(this);
  }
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
};
