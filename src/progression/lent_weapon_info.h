#pragma once
// SpecialWeaponInfo: the special weapon lent to the player, counted down by won levels. It belongs
// to the profile, which hands it its game session; its changes reach storage with the profile's
// next change.
#include <string>

class Engine;

class SpecialWeaponInfo {
 public:
  std::string ActiveWeapon;  // empty when none is lent
  int LevelsLeft = 0;
  int LevelsTotal = 0;

  bool IsActive() const { return !ActiveWeapon.empty(); }
  // Asks for an offer (the special-weapon window answers); changes nothing.
  void TryToGiveSpecialWeapon();
  void GiveSpecialWeapon(const std::string& name, int duration);
  void SetActiveWeapon(const std::string& value);
  void RemoveWeapon();
  // One won level: counts down (also with no weapon lent) and removes the weapon once used up.
  void LevelCompleted();

 private:
  friend class Profile;
  Engine* _session = nullptr;  // whose bus hears the changes; none for a record read alone
};
