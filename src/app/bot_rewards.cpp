// The bot in the reward, store and settings windows: what a player keen on new weapons does there,
// by taps on the windows' buttons.
#include "app/bot.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/time.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "ui/my_button.h"
#include "ui/store_page.h"
#include "ui/window_lent_weapon.h"
#include "ui/window_new_weapon.h"
#include "ui/window_store.h"

namespace {
// Presses in one visit of the store before the bot gives up and closes it.
constexpr int MAX_STORE_PRESSES = 40;

const Button* Named(WindowBase& window, const char* name) {
  for (const MyButton* b : window.GetSceneObject().GetComponentsInChildren<MyButton>())
    if (b->GetSceneObject().Name() == name) return b;
  return nullptr;
}

bool Ready(const Button* b) { return b && b->GetSceneObject().ActiveInHierarchy() && b->AcceptsTaps(); }

}  // namespace

std::string Bot::NewestAvailable() {
  // The weapon held when the bot starts is not new.
  if (_available.empty()) _available.push_back(GameProgress::Profile(GetEngine())->GetActiveWeapon());
  for (const Weapon& w : GameProgress::Profile(GetEngine())->Weapons)
    if (w.State == WeaponState::Available && std::find(_available.begin(), _available.end(), w.Name) == _available.end() &&
        GameDataManager::Instance(GetEngine())->GetWeaponConfigByName(w.Name))
      _available.push_back(w.Name);
  return _available.empty() ? std::string() : _available.back();
}

bool Bot::StoreIsWorthAVisit() {
  for (StorePageConfig* config : GameDataManager::Instance(GetEngine())->StorePages) {
    const StorePage page(GetEngine(), config);
    if (page.CurrentOffers().unlockForCoins && page.CanPayRandomUnlock()) return true;
  }
  const std::string newest = NewestAvailable();
  return !newest.empty() && newest != GameProgress::Profile(GetEngine())->GetActiveWeapon();
}

void Bot::OnRewardWindows(WindowBase& top) {
  switch (top.Type) {
    case WinType::NewWeapon: {
      auto& w = static_cast<WindowNewWeapon&>(top);
      if (Ready(w._claimButton.Get()) && Press(w._claimButton.Get())) return;
      Press(Named(top, "Close"));
      return;
    }
    case WinType::SpecialWeapon: {
      auto& w = static_cast<WindowNewSpecialWeapon&>(top);
      if (w.Roulette()._animated) return;
      const bool offered = w.Roulette()._weaponIndexToGive < 0 && w._claimButton->GetSceneObject().ActiveInHierarchy();
      if (offered && Ready(w._claimButton.Get())) {
        Press(w._claimButton.Get());
        return;
      }
      if (offered && Time::RealtimeSinceStartup(GetEngine()) - _shownAt < ADVERT_PATIENCE) return;
      Press(w._cancel.Get());
      return;
    }
    case WinType::Store: InStore(static_cast<WindowStore&>(top)); return;
    default: Press(Named(top, "Close")); return;
  }
}

void Bot::InStore(WindowStore& store) {
  TabController* tabs = store._tabController.Get();
  const int selected = tabs ? tabs->SelectedIndex() : -1;
  if (!tabs || selected < 0 || ++_storePresses > MAX_STORE_PRESSES) {
    Press(Named(store, "Close"));
    return;
  }
  StoreContentView& page = *store.Pages()[std::size_t(selected)].Get();
  // One more advert for the weapon picked here, while adverts are there.
  if (Ready(page._unlockSelectedForAd.Get()) && Press(page._unlockSelectedForAd.Get())) return;
  // The next advert is still loading: wait for it a little.
  if (page._unlockSelectedForAd->GetSceneObject().ActiveInHierarchy() && Time::RealtimeSinceStartup(GetEngine()) - _pressedAt < ADVERT_PATIENCE)
    return;
  // A weapon of this page that waits for adverts: pick it.
  for (const auto& tile : page.Tiles()) {
    const WeaponConfig* w = tile->WeaponConfig();
    if (!w || !tile->OpenOption().isNotBlocked || page.Page().SelectedWeapon() == w->Name()) continue;
    if (GameProgress::Profile(GetEngine())->GetOrCreateWeapon(*w).State != WeaponState::Unlocked) continue;
    if (Press(tile->GetSceneObject().GetComponent<Button>())) return;
  }
  // Buy a random weapon here, or go to a page where one can be bought.
  if (Ready(page._unlockForCoinsButton.Get()) && Press(page._unlockForCoinsButton.Get())) return;
  for (std::size_t i = 0; i < store.Pages().size(); ++i) {
    const StoreContentView& other = *store.Pages()[i].Get();
    if (int(i) != selected && other.Page().CurrentOffers().unlockForCoins && other.Page().CanPayRandomUnlock() &&
        Press(tabs->Tabs()[i].Button.Get()))
      return;
  }
  // Hold the newest weapon there is.
  const std::string newest = NewestAvailable();
  if (!newest.empty() && newest != GameProgress::Profile(GetEngine())->GetActiveWeapon()) {
    for (std::size_t i = 0; i < store.Pages().size(); ++i)
      for (const auto& tile : store.Pages()[i]->Tiles()) {
        if (!tile->WeaponConfig() || tile->WeaponConfig()->Name() != newest) continue;
        if (int(i) != selected) {
          if (Press(tabs->Tabs()[i].Button.Get())) return;
        } else if (Press(tile->GetSceneObject().GetComponent<Button>())) {
          return;
        }
      }
  }
  Press(Named(store, "Close"));
}
