/*
 * Shows a StorePage as weapon tiles and offer buttons. FillContent sets the page and builds the
 * tiles hidden; WeaponsSetActive then reveals them one by one. Button clicks act on the page,
 * directly or after an advert, and the widgets are then refreshed from what the page answers. A
 * tile click travels through the preview event, so the selection changes in the same way wherever
 * it was made.
 */
#include "ui/store_content_view.h"

#include "core/events.h"
#include "core/utils.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/store_page_config.h"
#include "services/ads_manager.h"
#include "ui/click_action.h"

namespace {
template <class T>
void Show(const Handle<T>& widget, bool visible) {
  if (T* w = widget.Get()) w->GetSceneObject().SetActive(visible);
}

}  // namespace

void StoreContentView::Awake() {
  OnClick(_unlockForAdButton.Get(), this, &StoreContentView::OnUnlockForAd);
  OnClick(_unlockForCoinsButton.Get(), this, &StoreContentView::OnUnlockForCoins);
  OnClick(_earnCoinsButton.Get(), this, &StoreContentView::OnEarnCoins);
  OnClick(_unlockSelectedForAd.Get(), this, &StoreContentView::OnUnlockByAd);
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnActiveWeaponChanged.Connect<&StoreContentView::OnActiveWeaponWasChanged>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnSelectWeaponForPreview.Connect<&StoreContentView::OnSelectedWeaponWasChanged>(this));
  _page.SetSelectedWeapon(GameProgress::Profile(GetEngine())->GetActiveWeapon());
  // Works before FillContent too: a page without a configuration has no weapons and no offers, so
  // only the text for no buttons is shown.
  ApplyAdButtons();
}

// Coins can change while the page is hidden and no subscription here reports that, so the buttons
// are checked each time it is enabled.
void StoreContentView::OnEnable() { CheckButtonsAvailability(); }

void StoreContentView::FillContent(StorePageConfig* pageConfig) {
  _page = StorePage(GetEngine(), pageConfig);
  // The new StorePage knows nothing of the earlier selection, so it is set again before the offers
  // are worked out.
  _page.SetSelectedWeapon(GameProgress::Profile(GetEngine())->GetActiveWeapon());
  CreateWeaponButtons();
  ApplyAdButtons();
  UpdateButtonTextForPage();
  CheckButtonsAvailability();
}

void StoreContentView::CreateWeaponButtons() {
  SceneObject* tileTemplate = _weaponView.Get();
  if (!tileTemplate) return;
  tileTemplate->SetActive(false);
  _weaponList.clear();
  const std::vector<WeaponOpenOption> options = _page.OpenOptions();
  for (std::size_t i = 0; i < _page.Weapons().size(); ++i) {
    StoreWeaponView* tile = Utils::CloneObject<StoreWeaponView>(*tileTemplate);
    if (!tile) continue;
    tile->GetSceneObject().SetActive(false);
    // OpenOptions gives one option per weapon in the same order, so index i fits both lists. This
    // view is passed as the IStoreWeaponView that receives OnUnlockedClicked.
    tile->FillContent(options[i], _page.Weapons()[i], this);
    tile->SetUnlockPrice(_page.Config() ? _page.Config()->RandomUnlockForCoins() : 0);
    _weaponList.emplace_back(tile);
  }
}

// Starts again from hidden tiles, so a call in the middle of an appearance replaces it instead of
// running a second one beside it.
void StoreContentView::WeaponsSetActive() {
  StopRoutine(_appearance);
  WeaponsNoActive();
  _appearance = StartRoutine(ShowTiles());
}

Routine StoreContentView::ShowTiles() {
  // Real time: the store is open while the game is paused.
  for (const Handle<StoreWeaponView>& tile : _weaponList) {
    if (StoreWeaponView* t = tile.Get()) t->GetSceneObject().SetActive(true);
    // The wait comes after the tile, so the first one shows at once; at 0.1 seconds the fifth
    // appears after about 0.4. Handles are resolved at each step because a tile may be destroyed
    // in between.
    co_await WaitRealtime{waitTime};
  }
}

void StoreContentView::WeaponsNoActive() {
  StopRoutine(_appearance);
  for (const Handle<StoreWeaponView>& tile : _weaponList)
    if (StoreWeaponView* t = tile.Get()) t->GetSceneObject().SetActive(false);
}

void StoreContentView::ApplyAdButtons() {
  const StorePage::Offers offers = _page.CurrentOffers();
  Show(_unlockForAdButton, offers.unlockForAd);
  Show(_unlockForCoinsButton, offers.unlockForCoins);
  Show(_earnCoinsButton, offers.earnCoins);
  Show(_noButtonsText, offers.noButtonsText);
  Show(_unlockSelectedForAd, offers.unlockSelectedForAd);
}

void StoreContentView::UpdateButtonTextForPage() {
  if (Label* l = _watchAdCoinsReward.Get()) l->text = _page.WatchAdCoinsRewardText();
  if (Label* l = _unlockPrice.Get()) l->text = _page.UnlockPriceText();
}

void StoreContentView::CheckButtonsAvailability() {
  // Without a configuration there is no price to compare, so the button keeps its state.
  if (Button* coins = _unlockForCoinsButton.Get(); coins && _page.Config()) coins->SetInteractable(_page.CanPayRandomUnlock());
  const std::vector<WeaponOpenOption> options = _page.OpenOptions();
  for (std::size_t i = 0; i < _weaponList.size() && i < options.size(); ++i)
    if (StoreWeaponView* tile = _weaponList[i].Get()) tile->SetOptions(options[i]);
  // Level progress or a purchase may have opened or used up what the random unlock can draw.
  ApplyAdButtons();
}

// True takes the price in coins, false is for an advert already watched. The refresh runs even if
// nothing was unlocked.
void StoreContentView::UnlockRandomConfirmed(bool checkCoins) {
  _page.UnlockRandomConfirmed(checkCoins);
  CheckButtonsAvailability();
}

void StoreContentView::OnUnlockForAd() {
  // The page may be destroyed before the advert ends, so the callback holds a handle and does
  // nothing once the page is gone.
  Handle<StoreContentView> self(this);
  AdsManager::WatchRewardedAd(GetEngine(), AdsManager::AdPlacement::StoreUnlockRandom, [self] {
    if (StoreContentView* p = self.Get()) p->UnlockRandomConfirmed(false);
  });
}

void StoreContentView::OnUnlockForCoins() {
  if (_page.CanPayRandomUnlock()) UnlockRandomConfirmed(true);
}

void StoreContentView::OnEarnCoins() {
  Handle<StoreContentView> self(this);
  AdsManager::WatchRewardedAd(GetEngine(), AdsManager::AdPlacement::StoreEarnCoins, [self] {
    if (StoreContentView* p = self.Get()) {
      p->_page.EarnCoinsWatched();
      // The new coins may cover the price: with 250 coins, a reward of 100 and a price of 300, the
      // unlock button becomes usable here.
      p->CheckButtonsAvailability();
    }
  });
}

void StoreContentView::OnUnlockByAd() {
  Handle<StoreContentView> self(this);
  AdsManager::WatchRewardedAd(GetEngine(), AdsManager::AdPlacement::StoreUnlockSelected, [self] {
    // No refresh is needed here: the page changes the active weapon or raises the preview event,
    // and the handlers below redraw the offers.
    if (StoreContentView* p = self.Get()) p->_page.UnlockSelectedWatched();
  });
}

void StoreContentView::OnUnlockedClicked(StoreWeaponView& weaponView) {
  // The selection is not set here; the event brings it back to OnSelectedWeaponWasChanged, in this
  // page and in the others that listen.
  if (const ::WeaponConfig* w = weaponView.WeaponConfig()) GlobalEvents::Of(GetEngine()).OnSelectWeaponForPreview.Raise(w->Name());
}

// Activating and previewing a weapon set the same selection, so the later of the two events
// decides the offers.
void StoreContentView::OnActiveWeaponWasChanged(const std::string& name) {
  _page.SetSelectedWeapon(name);
  ApplyAdButtons();
}

void StoreContentView::OnSelectedWeaponWasChanged(const std::string& name) {
  _page.SetSelectedWeapon(name);
  ApplyAdButtons();
}
