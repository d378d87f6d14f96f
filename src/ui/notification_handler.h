#pragma once
// Handlers that decide when a notification badge is shown. They are configuration assets, so a
// badge names its rule in content; the store gives each of its tabs a private copy that watches
// that tab's page.
#include <functional>
#include <memory>

#include "core/event.h"
#include "platform/asset.h"
#include "progression/store_page_config.h"


class NotificationHandler : public Asset {
  RS_REFLECT(NotificationHandler, Asset)

 public:
  using StateChanged = std::function<void(bool)>;
  virtual bool IsVisible() = 0;
  // Starts reporting to `onStateChanged`, at once with the current answer.
  virtual void Init(StateChanged onStateChanged) = 0;
};

// Visible while the player has a weapon that waits for adverts.
class NotificationStoreHandler : public NotificationHandler {
  RS_REFLECT(NotificationStoreHandler, NotificationHandler)

 public:
  bool IsVisible() override;
  // A later Init replaces the callback; the handler stays subscribed while it lives.
  void Init(StateChanged onStateChanged) override;
  // Reports a changed answer only.
  void OnWeaponStateWasUpdated();

 protected:
  bool _isVisible = false;
  StateChanged _onStateChanged;

 private:
  Subscription _weaponStates;
};

// The same, for the weapons of one store page.
class NotificationStorePageHandler : public NotificationStoreHandler {
  RS_REFLECT(NotificationStorePageHandler, NotificationStoreHandler)

 public:
  ::StorePageConfig* StorePageConfig = nullptr;

  bool IsVisible() override;
  // A private copy of this handler watching `page`.
  std::unique_ptr<NotificationStorePageHandler> CopyFor(::StorePageConfig* page) const;

  static void Reflect(TypeBuilder<NotificationStorePageHandler>& t) {
    t.Field("StorePageConfig", &NotificationStorePageHandler::StorePageConfig);
  }
};
