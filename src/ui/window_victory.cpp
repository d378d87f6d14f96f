#include "ui/window_victory.h"

#include <cmath>
#include <string>

#include "core/events.h"
#include "core/timers.h"
#include "flow/game_controller.h"
#include "flow/game_logic_helper.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "services/ads_manager.h"
#include "ui/my_button.h"
#include "ui/lent_weapon_slot.h"

RS_REGISTER(WindowVictory)

namespace {
bool Shown(const Handle<SceneObject>& o) { return o.Get() && o.Get()->ActiveSelf(); }

void SetText(const Handle<Label>& label, std::string text) {
  if (Label* l = label.Get()) l->text = std::move(text);
}
}  // namespace

// A real-time wait that holds while the window is covered: true while it goes on.
static bool Waiting(const Handle<WindowVictory>& window, double& until) {
  const WindowVictory* w = window.Get();
  if (!w) return false;
  if (!w->IsVisible()) until += Time::UnscaledDeltaTime();
  return Time::RealtimeSinceStartup() < until;
}

Routine AppearanceSequence(Handle<WindowVictory> window, float n, int g) {
  const int level = GameProgress::Profile()->LevelIndex;
  window->undiscoveryWeapons = level < GameDataManager::Instance()->GetLastUnlockLvl();
  const std::size_t count = window->appearanceElements.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!window.Get()) co_return;
    if (SceneObject* e = window->appearanceElements[i].Get()) e->SetActive(true);
    if (!window->undiscoveryWeapons && count > 0)
      if (SceneObject* e0 = window->appearanceElements[0].Get()) e0->SetActive(false);
    if (count > 0 && Shown(window->appearanceElements[0]) && !window->weaponsProgressChangeIsOpen && window->undiscoveryWeapons) {
      window->weaponsProgressChangeIsOpen = true;
      for (int v = 0; float(v) <= n; ++v) {
        if (Picture* p = window->_weaponProgress.Get()) p->SetFillAmount(float(v) / 100.0f);
        SetText(window->textProgress, std::to_string(v) + "%");
        for (double until = Time::RealtimeSinceStartup() + window->textProgressWaitTime; Waiting(window, until);) co_await NextFrame{};
        if (!window.Get()) co_return;
      }
    }
    if (count > 1 && Shown(window->appearanceElements[1]) && !window->goldChangeIsOpen) {
      window->goldChangeIsOpen = true;
      for (int c = 0; c <= g; ++c) {
        SetText(window->_goldText, "+" + std::to_string(c));
        for (double until = Time::RealtimeSinceStartup() + window->textProgressWaitTime; Waiting(window, until);) co_await NextFrame{};
        if (!window.Get()) co_return;
      }
    }
    for (double until = Time::RealtimeSinceStartup() + window->waitTime; Waiting(window, until);) co_await NextFrame{};
  }
  if (WindowVictory* w = window.Get()) w->_sequence = {};
}

void WindowVictory::Awake() {
  Handle<WindowVictory> self(this);
  if (MyButton* b = _nextButton.Get()) b->AddClickAction([self] {
      if (WindowVictory* w = self.Get()) w->NextClicked();
    });
  if (MyButton* b = _doubleButton.Get()) b->AddClickAction([self] {
      if (WindowVictory* w = self.Get()) w->DoubleCoinsClicked();
    });
  if (Picture* p = _weaponProgress.Get()) p->SetFillAmount(0);
  SetText(_goldText, "+0");
  gameDataManager = GameDataManager::Instance();
}

void WindowVictory::OnDestroy() { Coroutines::StopCoroutineRemotely(_sequence); }

void WindowVictory::OnShow(const WindowArgs& args) {
  WindowBase::OnShow(args);
  GlobalEvents::SetGamePaused(true);
  const int level = GameProgress::Profile()->LevelIndex;
  SetText(_header, "LEVEL " + std::to_string(level + 1) + " COMPLETED");
  SetSpriteForNextWeapon(level);
  SetText(_killsText, "x" + std::to_string(GameLogicHelper::TotalEnemiesOnLevel()));
  if (MyButton* b = _nextButton.Get()) b->GetSceneObject().SetActive(false);
  StartSequence();
}

void WindowVictory::SetSpriteForNextWeapon(int curLevel) {
  const GameDataManager* data = GameDataManager::Instance();
  SceneObject* image = imageChange.Get();
  if (!image) return;
  if (curLevel >= data->GetLastUnlockLvl()) {
    image->SetActive(false);
    return;
  }
  image->SetActive(true);
  const int key = data->GetLastLvl(curLevel);
  const float p = data->GetLevelNewWeaponProgress(curLevel);
  const auto& levels = data->NewWeaponUnlockLevels();
  auto it = levels.find(key);
  Picture* picture = image->GetComponent<Picture>();
  if (it == levels.end() || !it->second.weaponConfig || !picture) return;
  const WeaponConfig* weapon = it->second.weaponConfig;
  picture->texture = WeaponPicture(p != 1.0f ? weapon->NextUnlockWeaponSpriteConture() : weapon->GetSprite(false));
}

void WindowVictory::SetNoActive() {
  for (const Handle<SceneObject>& e : appearanceElements)
    if (SceneObject* o = e.Get()) o->SetActive(false);
  weaponsProgressChangeIsOpen = false;
  goldChangeIsOpen = false;
}

void WindowVictory::StartSequence() {
  // One pass per show: a pass still running from an earlier show ends here.
  Coroutines::StopCoroutineRemotely(_sequence);
  SetNoActive();
  if (Picture* p = _weaponProgress.Get()) p->SetFillAmount(0);
  SetText(_goldText, "+0");
  _goldReceived = GameDataManager::Instance()->GoldPerEnemy * GameLogicHelper::TotalEnemiesOnLevel();
  const float n = GameDataManager::Instance()->GetLevelNewWeaponProgress(GameProgress::Profile()->LevelIndex) * 100.0f;
  // On the shared runner, not on the window: the sequence lives on while reward windows hide it.
  _sequence = Coroutines::Script()->StartRoutine(AppearanceSequence(Handle<WindowVictory>(this), n, _goldReceived));
}

void WindowVictory::NextClicked() {
  SetNoActive();
  GameController::NextLevel();
}

void WindowVictory::DoubleCoinsClicked() {
  const int gold = _goldReceived;
  AdsManager::WatchRewardedAd(AdsManager::AdPlacement::VictoryDouble, [gold] {
    Profile* profile = GameProgress::Profile();
    profile->SetCount(profile->Coins + gold);
    GameController::NextLevel();
  });
}
