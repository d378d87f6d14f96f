/*
 * Shows the player's coin count in a label and follows its changes through an event.
 */
#include "ui/resources_view.h"

#include <string>

#include "core/events.h"
#include "platform/ui/label.h"
#include "progression/game_progress.h"

void ResourcesView::Awake() {
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnResourcesChanged.Connect<&ResourcesView::ResourcesChanged>(this));
  // Fills the label now instead of waiting for the first change.
  ResourcesChanged(GameProgress::Profile(GetEngine())->Coins);
}

void ResourcesView::ResourcesChanged(int count) {
  if (Label* l = _text.Get()) l->text = std::to_string(count);
}
