#pragma once
// The store: one tab and one page for every store page of the tuning data, built once; a badge on
// each tab while a weapon of its page waits for adverts; the equipped or picked weapon on the
// preview camera, with its name and what it is good for.
#include <memory>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "ui/notification_handler.h"
#include "ui/store_content_view.h"
#include "ui/tab_controller.h"
#include "ui/window_base.h"

class WindowStore : public WindowBase {
  RS_REFLECT(WindowStore, WindowBase)

 public:
  Handle<TabController> _tabController;
  Handle<Button> _tabButton;                 // the tab-button template
  Handle<StoreContentView> _storeContentView;  // the page template
  Handle<Label> _weaponRole;  // the previewed weapon's name and role, when the layout has a place for it

  const std::vector<Handle<StoreContentView>>& Pages() const { return _pages; }

  void Awake() override;
  void OnShow(const WindowArgs& args) override;

  static void Reflect(TypeBuilder<WindowStore>& t) {
    t.Field("_tabController", &WindowStore::_tabController).Field("_tabButton", &WindowStore::_tabButton);
    t.Field("_storeContentView", &WindowStore::_storeContentView).Field("_weaponRole", &WindowStore::_weaponRole);
  }

 private:
  void BuildPage(StorePageConfig* config);
  void OnActiveWeaponWasChanged(const std::string& name);

  std::vector<Handle<StoreContentView>> _pages;
  // The private copies of the badge handler, one per tab; they live as long as the store.
  std::vector<std::unique_ptr<NotificationStorePageHandler>> _badgeHandlers;
  Subscriptions _subscriptions;
};
