/*
 * Declares a component that writes each coin count it is given into the label its handle refers
 * to.
 */
#pragma once
// A label that always shows the player's coins.
#include "core/event.h"
#include "platform/component.h"
#include "platform/ui/label.h"


class ResourcesView : public Component {
  RS_REFLECT(ResourcesView, Component)

 public:
  Handle<Label> _text;

  // Takes the new total, not the difference.
  void ResourcesChanged(int count);
  void Awake() override;

  static void Reflect(TypeBuilder<ResourcesView>& t) { t.Field("_text", &ResourcesView::_text); }

 private:
  Subscriptions _subscriptions;
};
