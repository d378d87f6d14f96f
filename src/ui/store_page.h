#pragma once
// The rules of one store page, apart from its widgets: which offers the page shows, what the random
// unlock may open and what it costs, the coins an advert earns and the adverts still owed for the
// weapon selected on the page. The page view (StoreContentView) shows what this decides.
#include <string>
#include <vector>

#include "ui/weapon_open_option.h"

class Engine;
class StorePageConfig;
class WeaponConfig;

class StorePage {
 public:
  // Which of the page's buttons are shown.
  struct Offers {
    bool unlockForAd = false;
    bool unlockForCoins = false;
    bool earnCoins = false;
    bool noButtonsText = false;
    bool unlockSelectedForAd = false;
    bool operator==(const Offers&) const = default;
  };

  // A page of the session's store; a page made without one is blank (no weapons, no offers).
  StorePage() = default;
  StorePage(Engine& session, const StorePageConfig* config) : _session(&session), _pageConfig(config) {}

  const StorePageConfig* Config() const { return _pageConfig; }
  const std::vector<WeaponConfig*>& Weapons() const;
  // The gate of every weapon of the page, in page order, at the profile's current level.
  std::vector<WeaponOpenOption> OpenOptions() const;

  // The weapon the page treats as selected: the equipped one, or the one last picked for adverts.
  const std::string& SelectedWeapon() const { return _selectedWeapon; }
  void SetSelectedWeapon(const std::string& name) { _selectedWeapon = name; }

  // The one-more-advert button alone while the selected weapon is on this page and waits for
  // adverts; otherwise the page's own offers (the random unlocks only while something is left to
  // open), or the "no offers" text when it has none.
  Offers CurrentOffers() const;
  // The random unlock for coins can be paid.
  bool CanPayRandomUnlock() const;
  std::string WatchAdCoinsRewardText() const;  // "+100"
  std::string UnlockPriceText() const;         // "250"

  // The weapons a random unlock may open: Locked and not blocked, in page order.
  std::vector<WeaponConfig*> RandomUnlockCandidates() const;
  // Opens one candidate at random, taking the price first when `checkCoins`; nothing is spent and
  // nullptr returned when there is no candidate or too few coins.
  WeaponConfig* UnlockRandomConfirmed(bool checkCoins);
  // The reward of the earn-coins advert.
  void EarnCoinsWatched();
  // One more advert watched for the selected weapon; equips it when that made it Available, else
  // announces the pick again so that every view shows the new count. Returns whether it was equipped.
  bool UnlockSelectedWatched();

 private:
  Engine* _session = nullptr;
  const StorePageConfig* _pageConfig = nullptr;
  std::string _selectedWeapon;
};
