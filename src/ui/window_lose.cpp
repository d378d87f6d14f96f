/*
 * Pauses the game when a level is lost and offers two ways on. Restarting goes straight to
 * GameController, while continuing waits for a rewarded advert, then revives the player, swaps
 * this window for the main one and lifts the pause. The message depends on _mourned, which lasts
 * from one showing to the next.
 */
#include "ui/window_lose.h"

#include <algorithm>
#include <string>

#include "core/constants.h"
#include "core/events.h"
#include "core/saturating.h"
#include "core/timers.h"
#include "flow/game_controller.h"
#include "platform/scene_object.h"
#include "platform/ui/label.h"
#include "progression/game_progress.h"
#include "services/ads_manager.h"
#include "simulation/entity_manager.h"
#include "simulation/human_converter.h"
#include "ui/gui_manager.h"
#include "ui/my_button.h"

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
  GlobalEvents::Of(GetEngine()).SetGamePaused(true);
  // LevelIndex counts from 0, so index 4 reads "LEVEL 5"; the saturating add keeps the largest
  // index from overflowing.
  if (Label* l = _loseText.Get()) l->text = "LEVEL " + std::to_string(SaturatingAdd(GameProgress::Profile(GetEngine())->LevelIndex, 1)) + " FAILED";
  // Called even when there is no message label, because it also records the dead; skipping it
  // would make a later defeat report them as new.
  const bool friendLost = AFriendDiedSinceLastTime();
  if (Label* m = _message.Get()) m->text = friendLost ? friendLostText : caughtText;
  MyButton* reset = _resetButton.Get();
  if (!reset) return;
  reset->GetSceneObject().SetActive(false);
  // On the shared runner and not cancelled when the window closes.
  Handle<MyButton> button(reset);
  Coroutines::WaitRealtime(GetEngine(), Constants::BUTTON_APPEAR_DELAY, [button] {
    if (MyButton* b = button.Get()) b->GetSceneObject().SetActive(true);
  });
}

bool WindowLose::AFriendDiedSinceLastTime() {
  bool died = false;
  for (const auto& h : EntityManager::Friends(GetEngine())) {
    FriendConverter* f = h.Get();
    if (!f || !f->IsDead) continue;
    // A friend counts as news once. One found dead at the first defeat gives friendLostText; if
    // the player continues and loses again with no further death, the same friend is already
    // listed and caughtText shows.
    if (std::none_of(_mourned.begin(), _mourned.end(), [f](const Handle<FriendConverter>& m) { return m.Get() == f; })) {
      died = true;
      _mourned.emplace_back(f);
    }
  }
  // The friends of earlier levels are gone: their handles read absent.
  std::erase_if(_mourned, [](const Handle<FriendConverter>& m) { return !m.Get(); });
  return died;
}

void WindowLose::Reset() { GameController::RestartLevel(GetEngine()); }

void WindowLose::TryToContinue() {
  Engine& engine = GetEngine();
  // Captures the engine, not the window, so the paid continue goes through even if the window is
  // gone. The pause is lifted last, after the player is revived and the window changed.
  AdsManager::WatchRewardedAd(engine, AdsManager::AdPlacement::LoseContinue, [&engine] {
    GlobalEvents::Of(engine).OnResurrectPlayer.Raise();
    if (GUIManager* m = GUIManager::Instance(engine)) m->ShowWindow(WinType::Main, WinOpenBeh::ClosePrevious);
    GlobalEvents::Of(engine).SetGamePaused(false);
  });
}
