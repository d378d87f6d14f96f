/*
 * Drives the main window in its two looks: before play, the target, store, settings and cash
 * buttons; during play, the progress bar. OnLevelStarted sets the first look and a click on the
 * target button switches to the second, lifts the pause and announces the start. Enemy events feed
 * the two counters behind the bar, and Update keeps the target button over the point last looked
 * at.
 */
#include "ui/window_main.h"

#include <string>

#include "core/events.h"
#include "core/saturating.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "simulation/look_at_enemies_system.h"
#include "ui/my_button.h"
#include "ui/lent_weapon_slot.h"

namespace {
void SetActive(const Handle<MyButton>& b, bool active) {
  if (MyButton* button = b.Get()) button->GetSceneObject().SetActive(active);
}
}  // namespace

void WindowMain::Awake() {
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelStarted.Connect<&WindowMain::OnLevelStarted>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnTotalEnemiesWereCalculated.Connect<&WindowMain::TotalEnemiesWereCalculated>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnEnemyWasKilled.Connect<&WindowMain::EnemyWasKilled>(this));
  Handle<WindowMain> self(this);
  if (MyButton* b = _resetButton.Get()) b->AddClickAction([self] {
      if (WindowMain* w = self.Get()) w->ResetClicked();
    });
  if (MyButton* b = _targetButton.Get()) b->AddClickAction([self] {
      if (WindowMain* w = self.Get()) w->TargetClicked();
    });
}

void WindowMain::OnLevelStarted() {
  SetButtonsVisible(true);
  if (Label* l = _currentLevel.Get()) l->text = "LEVEL " + std::to_string(SaturatingAdd(GameProgress::Profile(GetEngine())->LevelIndex, 1));
  // The bar is emptied here; the counters behind it are reset separately, when the enemies are
  // counted.
  if (Picture* p = _currentProgress.Get()) p->SetFillAmount(0);
  UpdateSpecialWeapon();
}

void WindowMain::UpdateSpecialWeapon() {
  const SpecialWeaponInfo& special = GameProgress::Profile(GetEngine())->GetSpecialWeapon();
  SpecialWeaponSlot* slot = _specialWeaponSlot.Get();
  if (!slot) return;
  // An empty name means no special weapon is carried, so the slot is hidden. Otherwise 2 levels
  // left of 3 reads "Left 2/3". This runs at level start only, so a later change shows with the
  // next level.
  if (special.ActiveWeapon.empty()) {
    slot->GetSceneObject().SetActive(false);
    return;
  }
  slot->GetSceneObject().SetActive(true);
  slot->ApplyWeaponConfig(GameDataManager::Instance(GetEngine())->GetWeaponConfigByName(special.ActiveWeapon));
  if (Label* l = _specialWeaponCounter.Get())
    l->text = "Left " + std::to_string(special.LevelsLeft) + "/" + std::to_string(special.LevelsTotal);
}

void WindowMain::TotalEnemiesWereCalculated(int count) {
  // A new count begins a new tally; kills left over from the last level would fill the bar too
  // early.
  _killedEnemies = 0;
  _totalEnemies = count;
}

void WindowMain::EnemyWasKilled(EnemyInfo*) {
  // With 12 enemies the third kill fills the bar to 0.25. Both counts are turned to float first,
  // as whole-number division would give 0 until the last kill.
  ++_killedEnemies;
  // A kill while no enemy was counted divides by zero: the bar shows full.
  if (Picture* p = _currentProgress.Get()) p->SetFillAmount(float(_killedEnemies) / float(_totalEnemies));
}

void WindowMain::Update() {
  MyButton* target = _targetButton.Get();
  // The position is worked out only while the button can be seen.
  if (!target || !target->GetSceneObject().ActiveInHierarchy()) return;
  const Camera* camera = Camera::Main(GetEngine());
  RectTransform* rect = target->GetComponent<RectTransform>();
  if (!camera || !rect) return;
  const Vector3 p = camera->WorldToScreenPoint(LookAtEnemiesSystem::GetLastLookAt(GetEngine()));
  // A point behind the camera has no positive depth and would project to a misleading place, so
  // the button stays where it was.
  if (p.z > 0) rect->SetScreenPosition({p.x, p.y});
}

void WindowMain::TargetClicked() {
  // The pause is lifted and the buttons are swapped before the event is raised, so its listeners
  // find the game already running.
  GlobalEvents::Of(GetEngine()).SetGamePaused(false);
  SetButtonsVisible(false);
  GlobalEvents::Of(GetEngine()).OnTargetClickedAndLevelStarted.Raise();
}

void WindowMain::ResetClicked() { GlobalEvents::Of(GetEngine()).OnLevelFinished.Raise(); }

void WindowMain::SetButtonsVisible(bool visible) {
  SetActive(_targetButton, visible);
  SetActive(_storeButton, visible);
  SetActive(_settingButton, visible);
  SetActive(_cashButton, visible);
  // The bar takes the opposite state, so it and the buttons are not shown together.
  if (SceneObject* bar = _currentProgressGO.Get()) bar->SetActive(!visible);
}
