/*
 * Plays the game unattended by queuing taps at screen positions, and prints a line per level and a
 * summary at the end. Global events keep the state of the current level (its number, kills and
 * outcome), and AfterFrame reads that state together with the top window to choose what to do
 * next: press a button, aim at an enemy or wait. Each press starts a cooldown counted in frames,
 * so the game has time to react before the next decision. Once enough levels are reported, a short
 * countdown leads to the summary and the quit.
 */
#include "app/bot.h"

#include <cstdio>
#include <limits>

#include "core/events.h"
#include "core/saturating.h"
#include "platform/ads/test_ad_network.h"
#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"
#include "ui/gui_manager.h"
#include "ui/my_button.h"
#include "ui/window_lose.h"
#include "ui/window_main.h"
#include "ui/window_victory.h"

Bot::Bot(int levels, float aimErrorPixels) : _levels(levels), _aimError(aimErrorPixels) {
  _subscriptions.Add(GlobalEvents::OnLevelStarted.Connect<&Bot::LevelStarted>(this));
  _subscriptions.Add(GlobalEvents::OnLevelFinished.Connect<&Bot::LevelFinished>(this));
  _subscriptions.Add(GlobalEvents::OnLevelFailed.Connect<&Bot::LevelFailed>(this));
  _subscriptions.Add(GlobalEvents::OnEnemyWasKilled.Connect<&Bot::EnemyWasKilled>(this));
}


void Bot::LevelStarted() {
  // Level numbers are printed from 1 while the index starts at 0; the saturating add keeps the
  // largest index from overflowing.
  _levelNumber = SaturatingAdd(GameProgress::Profile()->LevelIndex, 1);
  _kills = 0;
  _outcome = Outcome::Playing;
  _reported = false;
  _continued = false;
}

void Bot::LevelFinished() {
  // Only a level still being played can take a result, so the first of the two events decides and
  // a later one changes nothing.
  if (_outcome == Outcome::Playing) _outcome = Outcome::Won;
}

void Bot::LevelFailed() {
  if (_outcome == Outcome::Playing) _outcome = Outcome::Lost;
}

void Bot::EnemyWasKilled(EnemyInfo* enemy) {
  // Only enemies whose entity is an EnemyConverter count, and only before the outcome is set, so
  // deaths after the level's end are left out.
  if (_outcome == Outcome::Playing && enemy && dynamic_cast<EnemyConverter*>(enemy->Entity())) ++_kills;
}

void Bot::AfterFrame() {
  // A positive count runs down once a frame, and at 0 the summary is printed and the game quits.
  // The count then stays at 0, which the check below also treats as quitting, so the bot does
  // nothing more; a negative value means no quit is pending.
  if (_quitIn > 0 && --_quitIn == 0) {
    std::printf("[bot] summary: %d levels played, %d won, %d lost, %d enemies killed, %d coins\n", _played, _won,
                _played - _won, _totalKills, GameProgress::Profile()->Coins);
    std::fflush(stdout);
    Application::Quit();
    return;
  }
  if (Done() || _quitIn >= 0) return;
  // Weapons become Available one at a time: the newest is the last one seen turning so.
  NewestAvailable();
  // An advert on the screen plays out by itself; the waits for the next one count from its end.
  if (const TestAdNetwork* ads = Engine::Current().FindModule<TestAdNetwork>(); ads && ads->IsShowing()) {
    _pressedAt = Time::RealtimeSinceStartup();
    return;
  }
  if (_cooldown > 0) {
    --_cooldown;
    return;
  }
  GUIManager* gui = GUIManager::Existing();
  WindowBase* top = gui ? gui->TopWindow() : nullptr;
  // Notes when the top window last changed, including to none, so that waits can be measured from
  // its appearance.
  if (top != _shownTop) {
    _shownTop = top;
    _shownAt = Time::RealtimeSinceStartup();
  }
  if (top && top->IsVisible()) {
    OnWindows(*top);
    return;
  }
  // Windows are in use but none is visible on top, so the bot waits for the next one.
  if (gui) return;
  // Content without windows (test levels): the level's end is the end of the bot's part.
  if (_outcome == Outcome::Playing) {
    if (!GlobalEvents::IsPaused()) Aim();
  } else if (!_reported) {
    Report("done");
    if (_played >= _levels) _quitIn = FRAMES_BETWEEN_PRESSES;
  }
}

// True only when a tap was queued. The game handles it later, so callers must not expect its
// effect yet; on false nothing has changed and the caller may try another button.
bool Bot::Press(const Button* button) {
  if (!button || !button->GetSceneObject().ActiveInHierarchy() || !button->AcceptsTaps()) return false;
  const RectTransform* rect = button->GetComponent<RectTransform>();
  if (!rect) return false;
  const Vector2 at = rect->ScreenCenter();
  // Only what a finger would reach: the button must be the widget on top at that point.
  if (UiModule::Get().SelectableAt(at) != button) return false;
  Input::QueueTap(at);
  _cooldown = FRAMES_BETWEEN_PRESSES;
  _pressedAt = Time::RealtimeSinceStartup();
  return true;
}

void Bot::Report(const char* wayOn) {
  const bool won = _outcome == Outcome::Won;
  // The totals grow once per level, however often a line is printed for it; LevelStarted clears
  // the flag for the next one.
  if (!_reported) {
    ++_played;
    _totalKills += _kills;
    if (won) ++_won;
  }
  std::printf("[bot] level %d: %s with %s, %d enemies killed, %d coins; %s at %.1f s\n", _levelNumber, won ? "won" : "lost",
              GameProgress::Profile()->GetCurrentWeaponInHands().c_str(), _kills, GameProgress::Profile()->Coins, wayOn,
              Time::RealtimeSinceStartup());
  std::fflush(stdout);
  _reported = true;
}

void Bot::OnWindows(WindowBase& top) {
  switch (top.Type) {
    case WinType::Main: {
      auto& main = static_cast<WindowMain&>(top);
      // The flag is set after a win and cleared here before the store is judged, so each win gives
      // one chance of a visit, whether or not the press succeeds.
      if (_shop && GlobalEvents::IsPaused()) {
        _shop = false;
        _storePresses = 0;
        if (StoreIsWorthAVisit() && Press(main._storeButton.Get())) return;
      }
      if (Press(main._targetButton.Get())) return;
      if (!GlobalEvents::IsPaused()) Aim();
      return;
    }
    case WinType::Victory: {
      auto& victory = static_cast<WindowVictory&>(top);
      const MyButton* next = victory._nextButton.Get();
      if (!next || !next->GetSceneObject().ActiveInHierarchy()) return;  // the window is still appearing
      const MyButton* twice = victory._doubleButton.Get();
      // Even levels try the doubled reward first and fall through to the plain button if that
      // press fails: level 4 tries both, level 5 only the plain one.
      if (_levelNumber % 2 == 0 && twice && twice->AcceptsTaps() && Press(twice)) {
        Report("double coins, next");
      } else if (Press(next)) {
        Report("next");
      } else {
        // Neither press landed, so nothing is reported and the next frame tries again.
        return;
      }
      _shop = true;
      if (_played >= _levels) _quitIn = FRAMES_BETWEEN_PRESSES;
      return;
    }
    case WinType::Defeat: {
      auto& lose = static_cast<WindowLose&>(top);
      const MyButton* go = lose._continueButton.Get();
      // One continue per level, as the flag is cleared only by LevelStarted. Setting the outcome
      // back to Playing lets kills add to the earlier ones and lets the level be won or lost
      // again.
      if (!_continued && go && go->AcceptsTaps() && Press(go)) {
        _continued = true;
        _outcome = Outcome::Playing;
        std::printf("[bot] level %d: lost, continues after an advert at %.1f s\n", _levelNumber, Time::RealtimeSinceStartup());
        std::fflush(stdout);
        return;
      }
      if (Press(lose._resetButton.Get())) {
        Report("restart");
        if (_played >= _levels) _quitIn = FRAMES_BETWEEN_PRESSES;
      }
      return;
    }
    default: OnRewardWindows(top); return;
  }
}

void Bot::Aim() {
  PlayerConverter* player = PlayerConverter::Instance();
  Camera* camera = Camera::Main();
  if (!player || !player->InBattle || player->GameStoppedTag || !camera) return;
  const double now = Time::RealtimeSinceStartup();
  // Taps are spaced by the game's own attack delay, measured in real time.
  if (now - _lastTap < GameDataManager::Instance()->AttackDelay) return;
  const Vector3 from = player->GetTransform().Position();
  const Vector2 screen = camera->PixelSize();
  float nearest = std::numeric_limits<float>::max();
  Vector3 aim(0);
  bool found = false;
  for (const auto& h : EntityManager::Enemies) {
    EnemyConverter* e = h.Get();
    if (!e || e->IsDead) continue;
    const Vector3 head = e->GetHeadTransform().Position();
    const Vector3 p = camera->WorldToScreenPoint(head);
    // Skips heads behind the camera, where the projected x and y mean nothing, and heads outside
    // the screen, which a tap could not point at.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
    const float d = glm::length(head - from);
    // Nearness is the distance in the world from the player to the head, while the point kept for
    // the tap is the head's place on the screen.
    if (d < nearest) {
      nearest = d;
      aim = p;
      found = true;
    }
  }
  if (!found) return;
  // Each axis gets its own error, so with 10 pixels the tap falls somewhere in a 20 by 20 square
  // around the head.
  const Vector2 error(Random::Range(-_aimError, _aimError), Random::Range(-_aimError, _aimError));
  Input::QueueTap(Vector2(aim.x, aim.y) + error);
  // Set only when a tap is queued, so a frame without a target does not start the delay again.
  _lastTap = now;
}
