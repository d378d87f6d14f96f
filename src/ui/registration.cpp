#include "ui/registration.h"

#include "flow/game_logic_helper.h"
#include "ui/gui_manager.h"

void RegisterUi(Engine& engine) {
  GameLogicHelper::SetWindowManagerFactory(engine, [](Engine& e) { GUIManager::Instance(e); });
}
