/*
 * Keeps one store tile in step with the profile's record of its weapon. FillContent stores the
 * gate, the weapon and the page and draws the tile; after that, global events and enabling redraw
 * it through Refresh, which reads the state afresh instead of keeping a copy. A click goes by the
 * same record: it equips the weapon through the profile or hands the tile to the page. The gate in
 * openOption overrides the lock mark, the advert marker and the click.
 */
#include "ui/store_weapon_view.h"

#include "core/events.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/weapon_config.h"
#include "ui/lent_weapon_slot.h"

namespace {
void Show(const Handle<SceneObject>& object, bool visible) {
  if (SceneObject* o = object.Get()) o->SetActive(visible);
}
}  // namespace

Button* StoreWeaponView::Btn() const { return GetSceneObject().GetComponent<Button>(); }

void StoreWeaponView::Awake() {
  if (Button* b = Btn()) {
    Handle<StoreWeaponView> self(this);
    // The action holds a handle, so a click that outlives the tile does nothing. The gate is read
    // at click time because SetOptions may change it after Awake.
    b->AddClickAction([self] {
      if (StoreWeaponView* tile = self.Get(); tile && tile->openOption.isNotBlocked) tile->OnClicked();
    });
  }
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnActiveWeaponChanged.Connect<&StoreWeaponView::OnActiveWeaponWasChanged>(this));
  // A previewed weapon takes the selection mark through the same handler as an equipped one, so
  // the mark follows whichever event came last.
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnSelectWeaponForPreview.Connect<&StoreWeaponView::OnActiveWeaponWasChanged>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnWeaponStateWasUpdated.Connect<&StoreWeaponView::Refresh>(this));
}

void StoreWeaponView::OnEnable() {
  if (_weaponConfig) Refresh();
}

void StoreWeaponView::FillContent(WeaponOpenOption option, ::WeaponConfig* weaponConfig, IStoreWeaponView* parent) {
  // Runs while _weaponConfig is still the previous weapon or null; the redraw at the end sets the
  // lock mark for the new one.
  SetOptions(option);
  _weaponConfig = weaponConfig;
  _parent = parent;
  OnActiveWeaponWasChanged(GameProgress::Profile(GetEngine())->GetActiveWeapon());
}

void StoreWeaponView::SetUnlockPrice(int coins) {
  _unlockPrice = coins;
  // A price of 250 reads "250" beside the coin; 0 reads "AD" and hides the coin.
  if (Label* text = _lockedText.Get()) text->text = coins > 0 ? std::to_string(coins) : "AD";
  Show(_lockedCoin, coins > 0);
}

void StoreWeaponView::SetOptions(WeaponOpenOption option) {
  openOption = option;
  const bool blocked = !option.isNotBlocked;
  Show(unlockItem, blocked);
  if (blocked) Show(_lockedMark, false);
  else if (_weaponConfig) Show(_lockedMark, IsLocked());
  Button* b = Btn();
  if (blocked) {
    // Levels count from 0 inside and from 1 on screen: needLevel 4 reads "LVL5".
    if (Label* text = unlockText.Get()) text->text = "LVL" + std::to_string(option.needLevel + 1);
    if (b) b->SetInteractable(false);
    Show(_adMarker, false);
    return;
  }
  if (b) b->SetInteractable(true);
  // Brings back the marker a block had hidden, from what the last Refresh found.
  if (_adMarkerWanted) Show(_adMarker, true);
}

bool StoreWeaponView::IsLocked() { return GetWeaponState() == WeaponState::Locked; }

Weapon& StoreWeaponView::GetWeapon() { return GameProgress::Profile(GetEngine())->GetOrCreateWeapon(*_weaponConfig); }

void StoreWeaponView::Refresh() {
  if (!_weaponConfig) return;
  if (Picture* image = _image.Get()) image->texture = WeaponPicture(GetEngine(), _weaponConfig->GetSprite(IsLocked()));
  Show(_lockedMark, openOption.isNotBlocked && IsLocked());
  const Weapon& record = GetWeapon();
  if (record.State != WeaponState::Unlocked) {
    _adMarkerWanted = false;
    Show(_adMarker, false);
    return;
  }
  _adMarkerWanted = true;
  Show(_adMarker, openOption.isNotBlocked);
  // Shows adverts watched, not those left: with 3 needed and 2 left it reads "1/3".
  if (Label* count = _adCount.Get())
    count->text = std::to_string(_weaponConfig->AdsToUnlock() - record.AdsLeft) + "/" + std::to_string(_weaponConfig->AdsToUnlock());
}

void StoreWeaponView::OnActiveWeaponWasChanged(const std::string& name) {
  Refresh();
  Show(_selected, _weaponConfig && _weaponConfig->Name() == name);
}

void StoreWeaponView::OnClicked() {
  if (!_weaponConfig) return;
  switch (GetWeaponState()) {
    case WeaponState::Available: GameProgress::Profile(GetEngine())->SetActiveWeapon(_weaponConfig->Name()); break;
    case WeaponState::Unlocked:
      if (_parent) _parent->OnUnlockedClicked(*this);
      break;
    case WeaponState::Locked: break;
  }
}

void StoreWeaponView::Unlock() {
  if (!openOption.isNotBlocked || !_weaponConfig) return;
  GameProgress::Profile(GetEngine())->UnlockNewWeapon(*_weaponConfig);
  Refresh();
}
