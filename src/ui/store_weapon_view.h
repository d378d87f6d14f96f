#pragma once
// One weapon's tile on a store page: its picture (locked or not), a lock badge with the level a
// progress unlock reserves it for, a lock with what opens it while the player does not have it (the
// page's price), an advert marker with the adverts watched, and a selection marker on the weapon
// equipped or last picked. A click equips an Available weapon or picks one
// that waits for adverts; the page that owns the tile hears of the pick.
#include <string>

#include "core/event.h"
#include "platform/component.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "progression/weapon.h"
#include "ui/weapon_open_option.h"

class Button;
class StoreWeaponView;
class WeaponConfig;

// The page of a tile.
class IStoreWeaponView {
 public:
  virtual ~IStoreWeaponView() = default;
  virtual void OnUnlockedClicked(StoreWeaponView& weaponView) = 0;
};

class StoreWeaponView : public Component {
  RS_REFLECT(StoreWeaponView, Component)

 public:
  Handle<Picture> _image;
  Handle<SceneObject> _adMarker;  // holds _adCount
  Handle<SceneObject> _selected;
  Handle<Label> _adCount;
  Handle<SceneObject> unlockItem;
  Handle<Label> unlockText;
  // Shown while the weapon is Locked and no level holds it back: a lock and what opens it.
  Handle<SceneObject> _lockedMark;
  Handle<Label> _lockedText;
  Handle<SceneObject> _lockedCoin;  // beside the text when coins open it

  const ::WeaponConfig* WeaponConfig() const { return _weaponConfig; }
  const WeaponOpenOption& OpenOption() const { return openOption; }

  void FillContent(WeaponOpenOption option, ::WeaponConfig* weaponConfig, IStoreWeaponView* parent);
  void SetOptions(WeaponOpenOption option);
  // What opens the weapon on its page: a price in coins, or an advert when the price is 0.
  void SetUnlockPrice(int coins);
  // The profile's record of the weapon is Locked.
  bool IsLocked();
  // Opens the weapon (Available, or Unlocked while it wants adverts) unless the gate blocks it.
  void Unlock();

  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<StoreWeaponView>& t) {
    t.Field("_image", &StoreWeaponView::_image).Field("_adMarker", &StoreWeaponView::_adMarker);
    t.Field("_selected", &StoreWeaponView::_selected).Field("_adCount", &StoreWeaponView::_adCount);
    t.Field("unlockItem", &StoreWeaponView::unlockItem).Field("unlockText", &StoreWeaponView::unlockText);
    t.Field("_lockedMark", &StoreWeaponView::_lockedMark).Field("_lockedText", &StoreWeaponView::_lockedText);
    t.Field("_lockedCoin", &StoreWeaponView::_lockedCoin);
  }

 private:
  void Refresh();
  void OnActiveWeaponWasChanged(const std::string& name);
  void OnClicked();
  Weapon& GetWeapon();
  WeaponState GetWeaponState() { return GetWeapon().State; }
  // The tile's own button; looked up when needed, since a page fills its tiles before they wake.
  Button* Btn() const;

  ::WeaponConfig* _weaponConfig = nullptr;
  IStoreWeaponView* _parent = nullptr;  // the page: the tile lives under it
  WeaponOpenOption openOption;
  bool _adMarkerWanted = false;  // Unlocked at the last refresh
  int _unlockPrice = 0;
  Subscriptions _subscriptions;
};
