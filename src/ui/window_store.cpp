/*
 * Builds the store from the configured pages and keeps the weapon preview in step with the
 * player's choice. Awake clones a tab and a page from the templates for each configuration, while
 * OnShow only refreshes the preview and the selected page. Two global events and OnShow all lead
 * to OnActiveWeaponWasChanged, the one place that sets the camera and the label.
 */
#include "ui/window_store.h"

#include <algorithm>
#include <cctype>

#include "core/events.h"
#include "core/utils.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/scene_object.h"
#include "platform/ui/label.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "ui/notification.h"
#include "weapons/hidden_camera_beh.h"

void WindowStore::Awake() {
  for (StorePageConfig* config : GameDataManager::Instance(GetEngine())->StorePages)
    if (config) BuildPage(config);
  if (TabController* tabs = _tabController.Get()) tabs->SelectTabAtIndex(0);
  // The templates are hidden only once BuildPage has made its clones from them.
  if (Button* b = _tabButton.Get()) b->GetSceneObject().SetActive(false);
  if (StoreContentView* p = _storeContentView.Get()) p->GetSceneObject().SetActive(false);
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnActiveWeaponChanged.Connect<&WindowStore::OnActiveWeaponWasChanged>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnSelectWeaponForPreview.Connect<&WindowStore::OnActiveWeaponWasChanged>(this));
}

void WindowStore::BuildPage(StorePageConfig* config) {
  Button* tabTemplate = _tabButton.Get();
  StoreContentView* pageTemplate = _storeContentView.Get();
  TabController* tabs = _tabController.Get();
  if (!tabTemplate || !pageTemplate || !tabs) {
    Log::Error("WindowStore on " + GetSceneObject().Name() + " lacks its tab button, page template or tab controller");
    return;
  }
  Button* tab = Utils::CloneObject<Button>(tabTemplate->GetSceneObject());
  if (Label* label = tab->GetSceneObject().GetComponentInChildren<Label>(true)) label->text = config->Name();
  StoreContentView* page = Utils::CloneObject<StoreContentView>(pageTemplate->GetSceneObject());
  tabs->AddNewTab(tab, &page->GetSceneObject());
  page->FillContent(config);
  // The clone takes the template's size after FillContent, so this size wins over one set during
  // filling.
  if (auto* size = page->GetComponent<RectTransform>())
    if (const auto* templateSize = pageTemplate->GetComponent<RectTransform>()) size->SetSizeDelta(templateSize->SizeDelta());
  // Tabs and pages are added in the same order, and the early return above adds neither, so a
  // tab's index also finds its page in OnShow.
  _pages.emplace_back(page);

  Notification* badge = tab->GetSceneObject().GetComponentInChildren<Notification>(true);
  if (!badge) return;
  const auto* handler = dynamic_cast<const NotificationStorePageHandler*>(badge->NotificationHandler);
  if (!handler) {
    Log::Error("WindowStore: the badge of the tab " + Quoted(config->Name()) + " needs a NotificationStorePageHandler");
    return;
  }
  // The badge gets a bare pointer while the vector owns the copy. Growth of the vector moves the
  // owning pointers, not the handlers, so earlier badges stay valid.
  _badgeHandlers.push_back(handler->CopyFor(config));
  badge->NotificationHandler = _badgeHandlers.back().get();
}

void WindowStore::OnShow(const WindowArgs& args) {
  WindowBase::OnShow(args);
  OnActiveWeaponWasChanged(GameProgress::Profile(GetEngine())->GetActiveWeapon());
  // Every tile of the selected page shows again, one by one, also when the store was closed while
  // they were still appearing.
  if (TabController* tabs = _tabController.Get(); tabs && tabs->SelectedIndex() >= 0)
    if (StoreContentView* page = _pages[std::size_t(tabs->SelectedIndex())].Get()) page->WeaponsSetActive();
}

void WindowStore::OnActiveWeaponWasChanged(const std::string& name) {
  // A name with no configuration gives null, which clears both the preview and the label.
  const WeaponConfig* weapon = GameDataManager::Instance(GetEngine())->GetWeaponConfigByName(name);
  HiddenCameraBeh::SetWeapon(GetEngine(), weapon ? weapon->Name() : std::string());
  if (Label* role = _weaponRole.Get()) {
    std::string title = weapon ? weapon->Name() : std::string();
    // The cast to unsigned char matters, as toupper is undefined for negative values. A weapon
    // "Bow" with the role "Long range" reads "BOW - Long range", and just "BOW" when the role is
    // empty.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    role->text = weapon && !weapon->Role().empty() ? title + " - " + weapon->Role() : title;
  }
}
