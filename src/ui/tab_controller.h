#pragma once
// The tabs of the store: one button and one page per tab. Selecting a tab shows its page and hides
// the others; the selected tab's button cannot be pressed, and each time a page is selected its
// tiles appear again one by one.
#include <vector>

#include "platform/component.h"
#include "platform/ui/button.h"

class StoreContentView;

class TabController : public Component {
  RS_REFLECT(TabController, Component)

 public:
  struct TabInfo {
    Handle<::Button> Button;
    Handle<SceneObject> Content;
  };

  void AddNewTab(::Button* tabBtn, SceneObject* content);
  // Logs an error and changes nothing when there is no such tab.
  void SelectTabAtIndex(int index);
  // The selected tab's index; -1 before the first selection.
  int SelectedIndex() const;
  const std::vector<TabInfo>& Tabs() const { return _tabs; }

  void Awake() override;

 private:
  void Wire(std::size_t index);
  void Select(const ::Button* button);

  std::vector<TabInfo> _tabs;
  std::vector<bool> _wired;
  bool _awake = false;
};
