#pragma once
// Everything the game remembers about the player between runs. The profile of a game session raises
// every change that matters on the session's bus and then OnChanged, on which the whole profile is
// saved at once; a profile read on its own (the save format, the profile command) raises nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/event.h"
#include "progression/lent_weapon_info.h"
#include "progression/spetial_weapon.h"
#include "progression/weapon.h"

class Engine;
class WeaponConfig;

class Profile {
 public:
  // `session`: the engine whose game this is (its bus and catalogue); none for a record read alone.
  explicit Profile(Engine* session = nullptr) : _session(session) {}

  int Coins = 0;
  int LevelIndex = 0;  // counted from 0; windows show it plus 1
  std::vector<Weapon> Weapons;  // in the order they were first met
  std::string ActiveWeapon;  // empty means the default weapon (filled in on first read)
  std::optional<SpecialWeaponInfo> SpecialWeapon;  // created on first use
  Event<> OnChanged;  // not saved

  void NextLevel();
  void Updated();
  // Sets the coins, raises OnResourcesChanged and notifies, also when the value is the same.
  void SetCount(int coins);
  void AddCoins(int coins);
  bool HasCoins(int coins) const { return Coins >= coins; }
  // False (changing nothing) when the player has fewer coins.
  bool TryToSpendCoins(int coins);
  // Pays a won level (saved) and counts the special weapon down (saved with the next change).
  void LevelCompleted(int coins);
  // Whether the unlock table (by level index) has an entry for the next level; changes nothing.
  bool AddWeaponUnlockCoins(const std::map<int, SpetialWeapon>& levels) const;

  // The chosen weapon; the default weapon when none was chosen (kept without notifying).
  const std::string& GetActiveWeapon();
  void SetActiveWeapon(const std::string& name);
  // The special weapon record, created empty without notifying.
  SpecialWeaponInfo& GetSpecialWeapon();
  // The lent special weapon if there is one, else the chosen weapon.
  std::string GetCurrentWeaponInHands();
  void TryToUnlockWeaponWithProgress(WeaponConfig* config);

  // Exact, case-sensitive; nullptr when the profile has not met the weapon. Valid until the next
  // entry is added.
  Weapon* FindWeapon(const std::string& name);
  // The entry, appended at the configuration's defaults (without notifying) when missing.
  Weapon& GetOrCreateWeapon(const WeaponConfig& config);
  // Opened: Available when no adverts are left, else Unlocked.
  void UnlockNewWeapon(const WeaponConfig& config);
  void FullUnlockNewWeapon(const WeaponConfig& config);
  // One advert less to watch; true when the weapon is Available afterwards.
  bool AdWasWatchedForWeapon(const WeaponConfig& config);
  void WeaponWasUpdated();

 private:
  void Notify() { OnChanged.Raise(); }

  Engine* _session;
};
