/*
 * Makes the ui layer known to an engine: first its types, then the content check, then the factory
 * for the window manager.
 */
#include "ui/registration.h"

#include "flow/game_logic_helper.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "ui/action_open_window.h"
#include "ui/button_size_effect.h"
#include "ui/coin_flight.h"
#include "ui/gui_manager.h"
#include "ui/lent_weapon_slot.h"
#include "ui/my_button.h"
#include "ui/notification.h"
#include "ui/notification_handler.h"
#include "ui/resources_view.h"
#include "ui/store_content_view.h"
#include "ui/store_weapon_view.h"
#include "ui/tab_controller.h"
#include "ui/window_base.h"
#include "ui/window_check.h"
#include "ui/window_lent_weapon.h"
#include "ui/window_lose.h"
#include "ui/window_main.h"
#include "ui/window_new_weapon.h"
#include "ui/window_settings.h"
#include "ui/window_store.h"
#include "ui/window_victory.h"

void RegisterUi(Engine& engine) {
  // NotificationHandler is not in the list: it is abstract, so no object of it could be created.
  engine.GetResources().Types().Add<
      ActionCloseWindow, ActionOpenWindow, ButtonSizeEffect, CoinFlight, GUIManager, SpecialWeaponSlot,
      MyButton, Notification, NotificationStoreHandler, NotificationStorePageHandler, ResourcesView,
      StoreContentView, StoreWeaponView, TabController, WindowBase, WindowNewSpecialWeapon, WindowLose,
      WindowMain, WindowNewWeapon, WindowSettings, WindowStore, WindowVictory>();
  engine.GetResources().AddContentCheck(CheckWindows);
  // The hook lets the flow layer bring up the window manager without including ui headers. A
  // repeated call makes no second manager, since Instance returns the live one.
  GameLogicHelper::SetWindowManagerFactory(engine, [](Engine& e) { GUIManager::Instance(e); });
}
