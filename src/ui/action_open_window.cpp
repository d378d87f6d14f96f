/*
 * Hooks the opening and closing of windows onto the click of the button on the same object.
 */
#include "ui/action_open_window.h"

#include "ui/gui_manager.h"
#include "ui/my_button.h"

void ActionOpenWindow::Awake() {
  MyButton* button = GetComponent<MyButton>();
  if (!button) return;
  // Copied, so that the click action does not depend on this component's lifetime.
  const WinType type = _winType;
  const WinOpenBeh beh = _openBeh;
  Engine& engine = GetEngine();
  button->AddClickAction([&engine, type, beh] {
    if (GUIManager* m = GUIManager::Instance(engine)) m->ShowWindow(type, beh);
  });
}

void ActionCloseWindow::Awake() {
  MyButton* button = GetComponent<MyButton>();
  if (!button) return;
  // Binds the manager present on waking, not one looked up per click.
  Handle<GUIManager> manager(GUIManager::Instance(GetEngine()));
  button->AddClickAction([manager] {
    if (GUIManager* m = manager.Get()) m->CloseLastWindow();
  });
}
