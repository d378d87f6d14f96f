#pragma once
// One page of the store window: a tile for each weapon of its StorePageConfig, appearing one by
// one, and the page's offer buttons. What the buttons offer and do is decided by StorePage; this
// view shows it and asks for the adverts.
#include <vector>

#include "core/event.h"
#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "ui/store_page.h"
#include "ui/store_weapon_view.h"

class StoreContentView : public Component, public IStoreWeaponView {
  RS_REFLECT(StoreContentView, Component)

 public:
  Handle<SceneObject> _weaponView;  // the tile template
  float waitTime = 0.1f;            // seconds between two tiles appearing
  Handle<Button> _unlockForAdButton;
  Handle<Button> _unlockSelectedForAd;
  Handle<Button> _unlockForCoinsButton;
  Handle<Button> _earnCoinsButton;
  Handle<Label> _noButtonsText;
  Handle<Label> _watchAdCoinsReward;
  Handle<Label> _unlockPrice;

  void FillContent(StorePageConfig* pageConfig);
  // The tile appearance: every tile shown in turn, waitTime apart, the first at once.
  void WeaponsSetActive();
  void WeaponsNoActive();
  void OnUnlockedClicked(StoreWeaponView& weaponView) override;

  const StorePage& Page() const { return _page; }
  const std::vector<Handle<StoreWeaponView>>& Tiles() const { return _weaponList; }

  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<StoreContentView>& t) {
    t.Field("_weaponView", &StoreContentView::_weaponView).Field("waitTime", &StoreContentView::waitTime);
    t.Field("_unlockForAdButton", &StoreContentView::_unlockForAdButton);
    t.Field("_unlockSelectedForAd", &StoreContentView::_unlockSelectedForAd);
    t.Field("_unlockForCoinsButton", &StoreContentView::_unlockForCoinsButton);
    t.Field("_earnCoinsButton", &StoreContentView::_earnCoinsButton);
    t.Field("_noButtonsText", &StoreContentView::_noButtonsText);
    t.Field("_watchAdCoinsReward", &StoreContentView::_watchAdCoinsReward);
    t.Field("_unlockPrice", &StoreContentView::_unlockPrice);
  }

 private:
  void CreateWeaponButtons();
  void ApplyAdButtons();
  void UpdateButtonTextForPage();
  void CheckButtonsAvailability();
  void UnlockRandomConfirmed(bool checkCoins);
  void OnUnlockForAd();
  void OnUnlockForCoins();
  void OnEarnCoins();
  void OnUnlockByAd();
  void OnActiveWeaponWasChanged(const std::string& name);
  void OnSelectedWeaponWasChanged(const std::string& name);
  Routine ShowTiles();

  StorePage _page;
  std::vector<Handle<StoreWeaponView>> _weaponList;
  RoutineHandle _appearance;
  Subscriptions _subscriptions;
};
