/*
 * Switches the store between its pages by button or by index, both ending in Select. No selected
 * index is stored: the tab whose button is not interactable is the selected one, so code that
 * changes that flag elsewhere changes the selection too.
 */
#include "ui/tab_controller.h"

#include "platform/log.h"
#include "platform/scene_object.h"
#include "ui/store_content_view.h"

void TabController::Awake() {
  _awake = true;
  for (std::size_t i = 0; i < _tabs.size(); ++i) Wire(i);
}

void TabController::AddNewTab(::Button* tabBtn, SceneObject* content) {
  _tabs.push_back({Handle<::Button>(tabBtn), Handle<SceneObject>(content)});
  _wired.push_back(false);
  // A tab added after the set-up is wired at once, so every tab can be pressed.
  if (_awake) Wire(_tabs.size() - 1);
}

void TabController::Wire(std::size_t index) {
  ::Button* button = _tabs[index].Button.Get();
  // A button gets its click action once; a second one would run Select twice per press. A tab
  // without a button stays unwired but keeps its index.
  if (_wired[index] || !button) return;
  _wired[index] = true;
  Handle<TabController> self(this);
  Handle<::Button> pressed(button);
  button->AddClickAction([self, pressed] {
    if (TabController* tabs = self.Get()) tabs->Select(pressed.Get());
  });
}

void TabController::SelectTabAtIndex(int index) {
  if (index < 0 || std::size_t(index) >= _tabs.size()) {
    Log::Error("SelectTabAtIndex: index out of range");
    return;
  }
  Select(_tabs[std::size_t(index)].Button.Get());
}

int TabController::SelectedIndex() const {
  for (std::size_t i = 0; i < _tabs.size(); ++i)
    if (const ::Button* b = _tabs[i].Button.Get(); b && !b->IsInteractable()) return int(i);
  return -1;
}

void TabController::Select(const ::Button* button) {
  for (TabInfo& tab : _tabs) {
    ::Button* b = tab.Button.Get();
    SceneObject* content = tab.Content.Get();
    if (content) content->SetActive(b == button);
    StoreContentView* page = content ? content->GetComponent<StoreContentView>() : nullptr;
    // The flag still tells which tab was selected before this call, so it must be read before it
    // is rewritten below. The page being left has its tiles put away, and the page just activated
    // starts showing them.
    if (b && !b->IsInteractable()) {
      if (page) page->WeaponsNoActive();
    } else if (page && page->IsActiveAndEnabled()) {
      page->WeaponsSetActive();
    }
    if (b) b->SetInteractable(b != button);
  }
}
