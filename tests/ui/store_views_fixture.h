/*
 * Builds the store's widget tree in code, so a test can drive page and tile views without loading
 * a scene. The constructor adds a canvas, PageView hangs a page under it, points the view's fields
 * at new widgets and fills it from a config, and Tile finds a weapon's tile on it. Tests then
 * press buttons with Click and read visibility with Shown. The tests that use WatchFor call
 * WatchAdverts first.
 */
#pragma once
// Store pages built in code over the store fixture: a canvas, a tile template with its badge and
// markers, and pages with their four offer buttons and labels.
#include "platform/ui/canvas.h"
#include "platform/ui/picture.h"
#include "ui/store_content_view.h"
#include "ui/quick_adverts.h"
#include "ui/store_fixture.h"

class StoreViewsFixture : public StoreFixture {
 public:
  StoreViewsFixture() {
    canvas = SceneObject::Create(engine.Get(), "Canvas");
    canvas->AddComponent<Canvas>();
  }

  SceneObject* Widget(const char* name, Transform* parent, bool clickable = false) {
    SceneObject* o = SceneObject::Create(engine.Get(), name, parent);
    o->AddComponent<RectTransform>();
    o->AddComponent<Picture>();
    if (clickable) o->AddComponent<Button>();
    return o;
  }
  Label* Text(const char* name, Transform* parent) {
    SceneObject* o = SceneObject::Create(engine.Get(), name, parent);
    o->AddComponent<RectTransform>();
    return o->AddComponent<Label>();
  }

  // A page view under the canvas, filled with `config`.
  StoreContentView& PageView(StorePageConfig* config) {
    SceneObject* root = Widget("Page", &canvas->GetTransform());
    // Kept off until the fields are set and the content is filled, so the page first becomes
    // active with its references in place.
    root->SetActive(false);
    auto* page = root->AddComponent<StoreContentView>();
    Transform* t = &root->GetTransform();
    SceneObject* tile = Widget("Tile", t, true);
    auto* view = tile->AddComponent<StoreWeaponView>();
    view->_image = Widget("Image", &tile->GetTransform())->GetComponent<Picture>();
    SceneObject* marker = Widget("AdMarker", &tile->GetTransform());
    view->_adMarker = marker;
    // The count hangs under the marker, as the lock text does under the lock, so switching the
    // parent off hides the text too.
    view->_adCount = Text("AdCount", &marker->GetTransform());
    view->_selected = Widget("Selected", &tile->GetTransform());
    SceneObject* lock = Widget("Lock", &tile->GetTransform());
    view->unlockItem = lock;
    view->unlockText = Text("LockText", &lock->GetTransform());
    page->_weaponView = tile;
    page->_unlockForAdButton = Widget("UnlockForAd", t, true)->GetComponent<Button>();
    page->_unlockSelectedForAd = Widget("UnlockSelected", t, true)->GetComponent<Button>();
    page->_unlockForCoinsButton = Widget("UnlockForCoins", t, true)->GetComponent<Button>();
    page->_earnCoinsButton = Widget("EarnCoins", t, true)->GetComponent<Button>();
    page->_noButtonsText = Text("NoOffers", t);
    page->_watchAdCoinsReward = Text("Reward", &page->_earnCoinsButton->GetTransform());
    page->_unlockPrice = Text("Price", &page->_unlockForCoinsButton->GetTransform());
    page->FillContent(config);
    root->SetActive(true);
    return *page;
  }

  // Matches by address, so pass the same config object the page was filled with. No match throws
  // instead of returning a null reference.
  static StoreWeaponView& Tile(StoreContentView& page, const WeaponConfig* weapon) {
    for (const Handle<StoreWeaponView>& tile : page.Tiles())
      if (tile->WeaponConfig() == weapon) return *tile.Get();
    throw std::runtime_error("no tile for " + weapon->Name());
  }
  // A widget under an inactive parent counts as not shown, and so does an unset handle.
  static bool Shown(const Handle<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
  template <class T>
  static bool Shown(const Handle<T>& widget) {
    return widget && widget->GetSceneObject().ActiveInHierarchy();
  }
  // The widget's own scene object must carry a Button, because the lookup result is used
  // unchecked.
  static void Click(Component& widget) { widget.GetSceneObject().GetComponent<Button>()->Click(); }

  void WatchAdverts() { UseQuickAdverts(engine); }
  // One advert for `button`, watched to the end.
  void WatchFor(Component& button) {
    Click(button);
    engine.Advance(0.5f);
  }

  SceneObject* canvas;
};
