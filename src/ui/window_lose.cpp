#include "ui/window_lose.h"

#include <string>

#include "core/constants.h"
#include "core/events.h"
#include "core/timers.h"
#include "flow/game_controller.h"
#include "platform/scene_object.h"
#include "platform/ui/label.h"
#include "progression/game_progress.h"
#include "services/ads_manager.h"
#include "ui/gui_manager.h"
#include "ui/my_button.h"

RS_REGISTER(WindowLose)

void WindowLose::Awake() {
  Handle<WindowLose> self(this);
  if (MyButton* b = _resetButton.Get()) b->AddClickAction([self] {
      if (WindowLose* w = self.Get()) w->Reset();
    });
  if (MyButton* b = _continueButton.Get()) b->AddClickAction([self] {
      if (WindowLose* w = self.Get()) w->TryToContinue();
    });
}

void WindowLose::OnShow(const WindowArgs& args) {
  WindowBase::OnShow(args);
  GlobalEvents::SetGamePaused(true);
  if (Label* l = _loseText.Get()) l->text = "LEVEL " + std::to_string(GameProgress::Profile()->LevelIndex + 1) + " FAILED";
  MyButton* reset = _resetButton.Get();
  if (!reset) return;
  reset->GetSceneObject().SetActive(false);
  // On the shared runner and not cancelled when the window closes.
  Handle<MyButton> button(reset);
  Coroutines::WaitRealtime(Constants::BUTTON_APPEAR_DELAY, [button] {
    if (MyButton* b = button.Get()) b->GetSceneObject().SetActive(true);
  });
}

void WindowLose::Reset() { GameController::RestartLevel(); }

void WindowLose::TryToContinue() {
  AdsManager::WatchRewardedAd(AdsManager::AdPlacement::LoseContinue, [] {
    GlobalEvents::OnResurrectPlayer.Raise();
    if (GUIManager* m = GUIManager::Instance()) m->ShowWindow(WinType::Main, WinOpenBeh::ClosePrevious);
    GlobalEvents::SetGamePaused(false);
  });
}
