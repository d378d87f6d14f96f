/*
 * Keeps the loan's counters and its weapon name together, raising the session's events when there
 * is a session.
 */
#include "progression/lent_weapon_info.h"

#include "core/events.h"
#include "core/saturating.h"

void SpecialWeaponInfo::TryToGiveSpecialWeapon() {
  if (_session) GlobalEvents::Of(*_session).OnTryToGiveSpecialWeapon.Raise();
}

void SpecialWeaponInfo::GiveSpecialWeapon(const std::string& name, int duration) {
  // The counters are set before the name, so handlers of the change event already see the new
  // duration.
  LevelsLeft = duration;
  LevelsTotal = duration;
  SetActiveWeapon(name);
}

void SpecialWeaponInfo::SetActiveWeapon(const std::string& value) {
  ActiveWeapon = value;
  if (_session) GlobalEvents::Of(*_session).OnSpecialWeaponWasChanged.Raise();
}

void SpecialWeaponInfo::RemoveWeapon() { SetActiveWeapon(""); }

void SpecialWeaponInfo::LevelCompleted() {
  // A loan of 3 goes 2, 1, 0 and ends with the third win.
  LevelsLeft = SaturatingSub(LevelsLeft, 1);
  if (!ActiveWeapon.empty() && LevelsLeft <= 0) RemoveWeapon();
}
