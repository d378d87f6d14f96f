/*
 * Decides whether a badge shows by scanning the profile's weapons for the Unlocked state. Init
 * reports the answer once, and the weapon event reports it again when it differs from the last
 * one. The page handler changes only the scan and shares the rest.
 */
#include "ui/notification_handler.h"

#include "core/events.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/store_page_config.h"

bool NotificationStoreHandler::IsVisible() {
  for (const Weapon& w : GameProgress::Profile(GetEngine())->Weapons)
    if (w.State == WeaponState::Unlocked) return true;
  return false;
}

void NotificationStoreHandler::Init(StateChanged onStateChanged) {
  // Connects once, so a repeated Init does not bring two calls per event.
  if (!_weaponStates)
    _weaponStates = GlobalEvents::Of(GetEngine()).OnWeaponStateWasUpdated.Connect<&NotificationStoreHandler::OnWeaponStateWasUpdated>(this);
  _onStateChanged = std::move(onStateChanged);
  _isVisible = IsVisible();
  if (_onStateChanged) _onStateChanged(_isVisible);
}

void NotificationStoreHandler::OnWeaponStateWasUpdated() {
  const bool visible = IsVisible();
  if (visible == _isVisible) return;
  _isVisible = visible;
  if (_onStateChanged) _onStateChanged(visible);
}

bool NotificationStorePageHandler::IsVisible() {
  if (!StorePageConfig) return false;
  for (const Weapon& w : GameProgress::Profile(GetEngine())->Weapons)
    if (w.State == WeaponState::Unlocked && StorePageConfig->HasWeaponConfig(w.Name)) return true;
  return false;
}

std::unique_ptr<NotificationStorePageHandler> NotificationStorePageHandler::CopyFor(::StorePageConfig* page) const {
  auto copy = std::make_unique<NotificationStorePageHandler>();
  TypeOf<NotificationStorePageHandler>().CopyFields(*copy, *this, {});
  copy->SetName(Name());
  // Set after CopyFields, because StorePageConfig is a reflected field and the copy would
  // overwrite it. The callback is not reflected, so the copy needs an Init of its own.
  copy->StorePageConfig = page;
  return copy;
}
