/*
 * Changes the player's record in memory and then announces it: first the specific event on the
 * session's bus, if there is a session, then OnChanged, which GameProgress answers by saving the
 * whole profile. The getters for weapons may create a record or replace a name the catalogue
 * lacks, but they do not notify, so such repairs reach storage with the next change.
 */
#include "progression/profile.h"

#include "core/events.h"
#include "core/saturating.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "progression/game_data_manager.h"
#include "progression/weapon_config.h"

void Profile::NextLevel() {
  LevelIndex = SaturatingAdd(LevelIndex, 1);
  Notify();
}

void Profile::Updated() { Notify(); }

void Profile::SetCount(int coins) {
  Coins = coins;
  // Coins is already set here, so a handler reading the profile sees the same amount as the event
  // carries.
  if (_session) GlobalEvents::Of(*_session).OnResourcesChanged.Raise(coins);
  Notify();
}

void Profile::AddCoins(int coins) { SetCount(SaturatingAdd(Coins, coins)); }

bool Profile::TryToSpendCoins(int coins) {
  if (Coins < coins) return false;
  SetCount(SaturatingSub(Coins, coins));
  return true;
}

void Profile::LevelCompleted(int coins) {
  // SetCount saves before the countdown runs, so the stored loan still shows the old LevelsLeft
  // until another change.
  SetCount(SaturatingAdd(Coins, coins));
  GetSpecialWeapon().LevelCompleted();
}

bool Profile::AddWeaponUnlockCoins(const std::map<int, SpetialWeapon>& levels) const {
  // The table is keyed from 0, like LevelIndex: at LevelIndex 4 this looks for key 5.
  return levels.contains(SaturatingAdd(LevelIndex, 1));
}

namespace {
// A weapon name from the save that the session's catalogue no longer holds (a weapon renamed or
// removed). Without a session there is no catalogue to ask.
bool IsUnknownWeapon(Engine* session, const std::string& name) {
  if (!session || name.empty()) return false;
  const GameDataManager* data = GameDataManager::Instance(*session);
  // A catalogue without a default weapon is not taken as proof that a name is gone, so the saved
  // choice is kept then.
  return data->GetDefaultWeapon() && !data->GetWeaponConfigByName(name);
}
}  // namespace

const std::string& Profile::GetActiveWeapon() {
  if (IsUnknownWeapon(_session, ActiveWeapon)) {
    Log::Warning("The saved profile chose the weapon " + Quoted(ActiveWeapon) + ", which the catalogue does not hold; the default weapon is used");
    ActiveWeapon.clear();
  }
  // Also runs after the clearing above. Without a session the name stays empty, which still means
  // the default weapon.
  if (ActiveWeapon.empty() && _session)
    if (const WeaponConfig* weapon = GameDataManager::Instance(*_session)->GetDefaultWeapon()) ActiveWeapon = weapon->Name();
  return ActiveWeapon;
}

void Profile::SetActiveWeapon(const std::string& name) {
  ActiveWeapon = name;
  if (_session) GlobalEvents::Of(*_session).OnActiveWeaponChanged.Raise(name);
  Notify();
}

SpecialWeaponInfo& Profile::GetSpecialWeapon() {
  if (!SpecialWeapon) SpecialWeapon.emplace();
  // Set on each call, because a record read from a save arrives without a session and would raise
  // no events.
  SpecialWeapon->_session = _session;
  return *SpecialWeapon;
}

std::string Profile::GetCurrentWeaponInHands() {
  SpecialWeaponInfo& special = GetSpecialWeapon();
  if (IsUnknownWeapon(_session, special.ActiveWeapon)) {
    Log::Warning("The saved profile lends the special weapon " + Quoted(special.ActiveWeapon) + ", which the catalogue does not hold; it is taken back");
    // The name is cleared directly, so no change event is raised from inside this getter; the
    // counters stay as they are.
    special.ActiveWeapon.clear();
  }
  return special.ActiveWeapon.empty() ? GetActiveWeapon() : special.ActiveWeapon;
}

void Profile::TryToUnlockWeaponWithProgress(WeaponConfig* config) {
  if (_session) GlobalEvents::Of(*_session).OnTryToUnlockWeaponWithProgress.Raise(config);
}

Weapon* Profile::FindWeapon(const std::string& name) {
  for (Weapon& w : Weapons)
    if (w.Name == name) return &w;
  return nullptr;
}

Weapon& Profile::GetOrCreateWeapon(const WeaponConfig& config) {
  if (Weapon* w = FindWeapon(config.Name())) return *w;
  // Adding an entry may move the list, so references and pointers to earlier entries must not be
  // kept across this call.
  return Weapons.emplace_back(config);
}

void Profile::UnlockNewWeapon(const WeaponConfig& config) {
  Weapon& w = GetOrCreateWeapon(config);
  w.State = w.AdsLeft <= 0 ? WeaponState::Available : WeaponState::Unlocked;
  WeaponWasUpdated();
  Notify();
}

void Profile::FullUnlockNewWeapon(const WeaponConfig& config) {
  // AdsLeft is left untouched; only the state opens the weapon.
  GetOrCreateWeapon(config).State = WeaponState::Available;
  WeaponWasUpdated();
  Notify();
}

bool Profile::AdWasWatchedForWeapon(const WeaponConfig& config) {
  Weapon& w = GetOrCreateWeapon(config);
  --w.AdsLeft;
  // With AdsLeft 2, the first advert leaves 1 and the state as it was; the second leaves 0 and
  // makes the weapon Available.
  if (w.AdsLeft <= 0) w.State = WeaponState::Available;
  // Read before the handlers run: one of them may add an entry and move the list.
  const bool available = w.State == WeaponState::Available;
  WeaponWasUpdated();
  Notify();
  return available;
}

void Profile::WeaponWasUpdated() {
  if (_session) GlobalEvents::Of(*_session).OnWeaponStateWasUpdated.Raise();
}
