/*
 * Plays the end-of-level screen as a coroutine that reveals elements and runs two counters. OnShow
 * pauses the game, fills the fixed texts and calls StartSequence, which resets the window and
 * starts a pass on the shared runner. Window and pass talk through member flags: Skip raises one
 * that the pass reads when it resumes, and two others let each counter run once per pass. Next and
 * the double-coins callback both leave through GameController::NextLevel.
 */
#include "ui/window_victory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events.h"
#include "core/saturating.h"
#include "core/timers.h"
#include "flow/game_controller.h"
#include "flow/game_logic_helper.h"
#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "services/ads_manager.h"
#include "ui/my_button.h"
#include "ui/lent_weapon_slot.h"

namespace {
// An empty handle counts as not shown.
bool Shown(const Handle<SceneObject>& o) { return o.Get() && o.Get()->ActiveSelf(); }

void SetText(const Handle<Label>& label, std::string text) {
  if (Label* l = label.Get()) l->text = std::move(text);
}
}  // namespace

// Real seconds that count for the sequence this frame: none while the window is covered.
static float Elapsed(const WindowVictory& w) { return w.IsVisible() ? Time::UnscaledDeltaTime(w.GetEngine()) : 0.0f; }

// A counter from 0 to `last` in whole steps, driven by real time: a step every `stepTime`, the
// whole count in `countSeconds` at most, whatever the frame rate (a slow frame jumps over values).
// The value after `elapsed` seconds; a skip goes to the last at once.
static int CountedTo(const WindowVictory& w, int last, float elapsed) {
  // There are last + 1 values including 0, and each gets an equal share of the time. With the
  // default times, last = 9 takes 10 * 0.02 = 0.2 s and shows 5 after 0.1 s; last = 100 would need
  // 2.02 s, so it is held to 0.5 s and shows 50 after 0.25 s.
  const float duration = std::min(w.textProgressWaitTime * float(last + 1), w.countSeconds);
  if (w.Skipping() || duration <= 0) return last;
  return std::min(last, int(std::floor(float(last + 1) * elapsed / duration)));
}

// Each turn of the loop shows one more element, runs a counter if its element has come up, then
// waits. Element 0 belongs to the weapon percentage n and element 1 to the coins g, so their order
// in the layout matters.
Routine AppearanceSequence(Engine& engine, Handle<WindowVictory> window, float n, int g) {
  const int level = GameProgress::Profile(engine)->LevelIndex;
  window->undiscoveryWeapons = level < GameDataManager::Instance(engine)->GetLastUnlockLvl();
  const std::size_t count = window->appearanceElements.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!window.Get()) co_return;
    if (SceneObject* e = window->appearanceElements[i].Get()) e->SetActive(true);
    // With no weapon left to unlock, the progress element is hidden again at once, and its counter
    // is passed over as well.
    if (!window->undiscoveryWeapons && count > 0)
      if (SceneObject* e0 = window->appearanceElements[0].Get()) e0->SetActive(false);
    if (count > 0 && Shown(window->appearanceElements[0]) && !window->weaponsProgressChangeIsOpen && window->undiscoveryWeapons) {
      window->weaponsProgressChangeIsOpen = true;
      // The small addition guards against float error: a product of 28.99999 still counts to 29,
      // not 28.
      const int last = int(std::floor(n + 1e-4f));
      for (float elapsed = 0;;) {
        const int v = CountedTo(*window, last, elapsed);
        if (Picture* p = window->_weaponProgress.Get()) p->SetFillAmount(float(v) / 100.0f);
        SetText(window->textProgress, std::to_string(v) + "%");
        if (v >= last) break;
        co_await NextFrame{};
        // Frames pass during the wait, so the handle is checked again before the window is read.
        if (!window.Get()) co_return;
        elapsed += Elapsed(*window);
      }
    }
    if (count > 1 && Shown(window->appearanceElements[1]) && !window->goldChangeIsOpen) {
      window->goldChangeIsOpen = true;
      // The flight gets the same duration as the counter below, so coins and number finish
      // together. After a skip no coins are launched, as the count ends at once.
      if (CoinFlight* coins = window->_coinFlight.Get(); coins && !window->Skipping())
        coins->Launch(g, std::min(window->textProgressWaitTime * float(g + 1), window->countSeconds));
      for (float elapsed = 0;;) {
        const int c = CountedTo(*window, g, elapsed);
        SetText(window->_goldText, "+" + std::to_string(c));
        if (c >= g) break;
        co_await NextFrame{};
        if (!window.Get()) co_return;
        elapsed += Elapsed(*window);
      }
    }
    // Elapsed is 0 while the window is covered, so the pause does not run out behind another
    // window.
    for (float waited = 0; window.Get() && !window->Skipping() && waited < window->waitTime; waited += Elapsed(*window))
      co_await NextFrame{};
  }
  // Clearing the handle makes SequenceRunning false, so later taps no longer call Skip.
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
  gameDataManager = GameDataManager::Instance(GetEngine());
}

// The pass runs on the shared runner and would not end with the window by itself.
void WindowVictory::OnDestroy() { Coroutines::StopCoroutineRemotely(GetEngine(), _sequence); }

void WindowVictory::Update() {
  // A tap (pressed and let go while the window shows) skips the counting to its end.
  if (Input::GetMouseButtonDown(GetEngine(), 0)) _pressed = true;
  // A release counts only after a press seen here, so a finger already down when the window opened
  // does not skip the sequence.
  if (!Input::GetMouseButtonUp(GetEngine(), 0) || !_pressed) return;
  _pressed = false;
  if (SequenceRunning()) Skip();
}

// Only the flag is set here; the pass acts on it when it next resumes. Both counters then jump to
// their ends and the pauses fall through, so the remaining elements appear together.
void WindowVictory::Skip() {
  _skip = true;
  if (CoinFlight* coins = _coinFlight.Get()) coins->Finish();
}

void WindowVictory::OnShow(const WindowArgs& args) {
  WindowBase::OnShow(args);
  GlobalEvents::Of(GetEngine()).SetGamePaused(true);
  const int level = GameProgress::Profile(GetEngine())->LevelIndex;
  // The stored index starts at 0, so index 4 reads "LEVEL 5 COMPLETED"; the saturating add keeps
  // the largest index from wrapping.
  SetText(_header, "LEVEL " + std::to_string(SaturatingAdd(level, 1)) + " COMPLETED");
  SetSpriteForNextWeapon(level);
  SetText(_killsText, "x" + std::to_string(GameLogicHelper::TotalEnemiesOnLevel(GetEngine())));
  if (MyButton* b = _nextButton.Get()) b->GetSceneObject().SetActive(false);
  StartSequence();
}

void WindowVictory::SetSpriteForNextWeapon(int curLevel) {
  const GameDataManager* data = GameDataManager::Instance(GetEngine());
  SceneObject* image = imageChange.Get();
  if (!image) return;
  // The same limit decides undiscoveryWeapons in the sequence, so picture and percentage drop out
  // at the same level.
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
  // The comparison is exact: only a progress of 1 shows the weapon's own sprite.
  picture->texture = WeaponPicture(GetEngine(), p != 1.0f ? weapon->NextUnlockWeaponSpriteConture() : weapon->GetSprite(false));
}

// Clearing the two flags along with the elements is what lets the counters run again in the next
// pass.
void WindowVictory::SetNoActive() {
  for (const Handle<SceneObject>& e : appearanceElements)
    if (SceneObject* o = e.Get()) o->SetActive(false);
  weaponsProgressChangeIsOpen = false;
  goldChangeIsOpen = false;
}

void WindowVictory::StartSequence() {
  // One pass per show: a pass still running from an earlier show ends here.
  Coroutines::StopCoroutineRemotely(GetEngine(), _sequence);
  if (CoinFlight* coins = _coinFlight.Get()) coins->Finish();
  // A skip left over from the last show would rush the new pass to its end.
  _skip = _pressed = false;
  SetNoActive();
  if (Picture* p = _weaponProgress.Get()) p->SetFillAmount(0);
  SetText(_goldText, "+0");
  // At 3 coins per enemy and 12 enemies this is 36. The value is kept for DoubleCoinsClicked,
  // whatever the counter shows at that moment.
  _goldReceived = SaturatingMul(GameDataManager::Instance(GetEngine())->GoldPerEnemy, GameLogicHelper::TotalEnemiesOnLevel(GetEngine()));
  const float n = GameDataManager::Instance(GetEngine())->GetLevelNewWeaponProgress(GameProgress::Profile(GetEngine())->LevelIndex) * 100.0f;
  // On the shared runner, not on the window: the sequence lives on while reward windows hide it.
  Engine& engine = GetEngine();
  _sequence = Coroutines::Script(engine)->StartRoutine(AppearanceSequence(engine, Handle<WindowVictory>(this), n, _goldReceived));
}

void WindowVictory::NextClicked() {
  if (CoinFlight* coins = _coinFlight.Get()) coins->Finish();
  SetNoActive();
  GameController::NextLevel(GetEngine());
}

void WindowVictory::DoubleCoinsClicked() {
  const int gold = _goldReceived;
  Engine& engine = GetEngine();
  // The callback holds the amount and the engine but not the window, so it still pays out if the
  // window has gone. With 100 coins and a reward of 36 the profile is set to 136.
  AdsManager::WatchRewardedAd(engine, AdsManager::AdPlacement::VictoryDouble, [&engine, gold] {
    Profile* profile = GameProgress::Profile(engine);
    profile->SetCount(SaturatingAdd(profile->Coins, gold));
    GameController::NextLevel(engine);
  });
}
