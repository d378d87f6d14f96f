/*
 * Holds the rules of a store page apart from its widgets: what is offered, what it costs and what
 * a payment or a watched advert changes. The answers are worked out from the configuration and the
 * profile on each call, so callers ask again after a change. A page without a configuration has no
 * weapons and offers nothing.
 */
#include "ui/store_page.h"

#include "core/events.h"
#include "core/saturating.h"
#include "platform/random.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/store_page_config.h"

namespace {
// The player's state of a weapon; a weapon the profile has not met is at its initial state.
WeaponState StateOf(Engine& engine, const WeaponConfig& weapon) {
  const Weapon* record = GameProgress::Profile(engine)->FindWeapon(weapon.Name());
  return record ? record->State : weapon.InitialState();
}
}  // namespace

const std::vector<WeaponConfig*>& StorePage::Weapons() const {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::vector<WeaponConfig*> none;
  return _pageConfig ? _pageConfig->Weapons() : none;
}

// Gives one option per entry, null weapons included, so that options[i] belongs to Weapons()[i];
// RandomUnlockCandidates relies on this.
std::vector<WeaponOpenOption> StorePage::OpenOptions() const {
  if (!_pageConfig) return {};
  const auto& levels = GameDataManager::Instance(*_session)->NewWeaponUnlockLevels();
  const int levelIndex = GameProgress::Profile(*_session)->LevelIndex;
  std::vector<WeaponOpenOption> options;
  options.reserve(Weapons().size());
  for (const WeaponConfig* w : Weapons()) options.push_back(WeaponOpenOption::For(w, levels, levelIndex));
  return options;
}

// A selected weapon of this page that is Unlocked takes over: only its own advert button is
// offered, and the page offers are not even computed. Otherwise the page offers apply, and the
// text for no buttons appears when all three are off, as on a page that sells only a random unlock
// and has nothing left to open.
StorePage::Offers StorePage::CurrentOffers() const {
  Offers offers;
  for (const WeaponConfig* w : Weapons())
    if (w && w->Name() == _selectedWeapon && StateOf(*_session, *w) == WeaponState::Unlocked) {
      offers.unlockSelectedForAd = true;
      return offers;
    }
  if (_pageConfig) {
    // A random unlock with nothing left to open would take the coins or the advert for nothing.
    const bool anythingToOpen = !RandomUnlockCandidates().empty();
    offers.unlockForAd = _pageConfig->RandomUnlockForAd() && anythingToOpen;
    offers.unlockForCoins = _pageConfig->RandomUnlockForCoins() > 0 && anythingToOpen;
    offers.earnCoins = _pageConfig->EarnCoinsForAd() > 0;
  }
  offers.noButtonsText = !offers.unlockForAd && !offers.unlockForCoins && !offers.earnCoins;
  return offers;
}

bool StorePage::CanPayRandomUnlock() const {
  // A balance equal to the price is enough. A price of 0 passes as well, but CurrentOffers does
  // not offer the coin unlock then.
  return _pageConfig && GameProgress::Profile(*_session)->Coins >= _pageConfig->RandomUnlockForCoins();
}

std::string StorePage::WatchAdCoinsRewardText() const {
  return "+" + std::to_string(_pageConfig ? _pageConfig->EarnCoinsForAd() : 0);
}

std::string StorePage::UnlockPriceText() const { return std::to_string(_pageConfig ? _pageConfig->RandomUnlockForCoins() : 0); }

std::vector<WeaponConfig*> StorePage::RandomUnlockCandidates() const {
  const std::vector<WeaponOpenOption> options = OpenOptions();
  std::vector<WeaponConfig*> candidates;
  for (std::size_t i = 0; i < Weapons().size(); ++i) {
    WeaponConfig* w = Weapons()[i];
    // Only Locked weapons that are not blocked can be drawn; one that is already Unlocked is past
    // the draw.
    if (w && options[i].isNotBlocked && StateOf(*_session, *w) == WeaponState::Locked) candidates.push_back(w);
  }
  return candidates;
}

// Returns nullptr with the profile untouched when nothing can be drawn or the coins fall short.
// Having a candidate proves that there is a configuration, so the price is read without a null
// check.
WeaponConfig* StorePage::UnlockRandomConfirmed(bool checkCoins) {
  const std::vector<WeaponConfig*> candidates = RandomUnlockCandidates();
  if (candidates.empty()) return nullptr;
  // The upper end must be exclusive: three candidates give index 0, 1 or 2.
  WeaponConfig* chosen = candidates[std::size_t(Random::Range(*_session, 0, int(candidates.size())))];
  Profile& profile = *GameProgress::Profile(*_session);
  if (checkCoins) {
    const int price = _pageConfig->RandomUnlockForCoins();
    if (profile.Coins < price) return nullptr;
    profile.SetCount(SaturatingSub(profile.Coins, price));
  }
  profile.UnlockNewWeapon(*chosen);
  return chosen;
}

void StorePage::EarnCoinsWatched() {
  if (!_pageConfig) return;
  Profile& profile = *GameProgress::Profile(*_session);
  // Saturating, so a huge balance stops at the limit instead of wrapping to a negative one.
  profile.SetCount(SaturatingAdd(profile.Coins, _pageConfig->EarnCoinsForAd()));
}

// True means that this advert completed the weapon, which is then made active. False means that
// the weapon is not complete yet, or that there is no session or no such weapon.
bool StorePage::UnlockSelectedWatched() {
  if (!_session) return false;
  const WeaponConfig* weapon = GameDataManager::Instance(*_session)->GetWeaponConfigByName(_selectedWeapon);
  if (!weapon) return false;
  // A copy: the handlers of the events below change the selection of every page, this one included.
  const std::string name = _selectedWeapon;
  if (GameProgress::Profile(*_session)->AdWasWatchedForWeapon(*weapon)) {
    GameProgress::Profile(*_session)->SetActiveWeapon(name);
    return true;
  }
  // The weapon stays selected, but the event makes the listening views redraw after the advert.
  GlobalEvents::Of(*_session).OnSelectWeaponForPreview.Raise(name);
  return false;
}
