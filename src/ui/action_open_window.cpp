/*
 * Adds click actions to the button on the same object; without a button nothing is wired.
 */
#include "ui/action_open_window.h"

#include "ui/gui_manager.h"
#include "ui/my_button.h"

RS_REGISTER(ActionOpenWindow)
RS_REGISTER(ActionCloseWindow)

void ActionOpenWindow::Awake() {
  MyButton* button = GetComponent<MyButton>();
  if (!button) return;
  // Copied so that the click does not depend on this component; later changes to the fields do not
  // reach it.
  const WinType type = _winType;
  const WinOpenBeh beh = _openBeh;
  button->AddClickAction([type, beh] {
    if (GUIManager* m = GUIManager::Instance()) m->ShowWindow(type, beh);
  });
}

void ActionCloseWindow::Awake() {
  MyButton* button = GetComponent<MyButton>();
  if (!button) return;
  Handle<GUIManager> manager(GUIManager::Instance());
  button->AddClickAction([manager] {
    if (GUIManager* m = manager.Get()) m->CloseLastWindow();
  });
}
