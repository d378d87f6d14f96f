#include "app/bot.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/constants.h"
#include "core/events.h"
#include "core/saturating.h"
#include "platform/ads/test_ad_network.h"
#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/scene_query.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "progression/game_data_manager.h"
#include "scenery/scene_object_beh.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"
#include "ui/gui_manager.h"
#include "ui/my_button.h"
#include "ui/window_lose.h"
#include "ui/window_main.h"
#include "ui/window_victory.h"

namespace {
// A thumb does not keep an exact beat: each wait is this much longer than the shortest, at random.
constexpr float TAP_PACE_SPREAD = 0.25f;
// How near the spot under a hanging log an enemy must be for the bot to shoot the log down on it.
constexpr float TRAP_REACH = 1.5f;

// Whether a tap at this enemy's head, anywhere within the aim error, could land on a friend.
bool FriendInTheWay(Engine& engine, const Camera& camera, EnemyConverter& enemy, float aimError) {
  const Vector3 head = camera.WorldToScreenPoint(enemy.GetHeadTransform().Position());
  const std::uint32_t mask = static_cast<std::uint32_t>(LayerMaskStruct::ShootMask(engine));
  for (const Vector2 off : {Vector2(0, 0), Vector2(-1, -1), Vector2(1, -1), Vector2(-1, 1), Vector2(1, 1)}) {
    RaycastHit hit;
    if (Physics::Raycast(engine, camera.ScreenPointToRay(Vector2(head.x, head.y) + off * aimError), hit, Physics::INFINITE_DISTANCE, mask) &&
        hit.collider->GetSceneObject().Layer() == LayerMaskStruct::Friend(engine))
      return true;
  }
  return false;
}

bool AdvertShowing(Engine& engine) {
  const TestAdNetwork* ads = engine.FindModule<TestAdNetwork>();
  return ads && ads->IsShowing();
}
}  // namespace

Bot::Bot(Engine& engine, int levels, BotSkill skill, Taps taps)
    : _engine(engine), _levels(levels), _skill(skill), _taps(taps) {
  GlobalEvents& events = GlobalEvents::Of(engine);
  _subscriptions.Add(events.OnLevelStarted.Connect<&Bot::LevelStarted>(this));
  _subscriptions.Add(events.OnLevelFinished.Connect<&Bot::LevelFinished>(this));
  _subscriptions.Add(events.OnLevelFailed.Connect<&Bot::LevelFailed>(this));
  _subscriptions.Add(events.OnEnemyWasKilled.Connect<&Bot::EnemyWasKilled>(this));
}

void Bot::LevelStarted() {
  if (!_leaving.empty()) Report();
  _levelNumber = SaturatingAdd(GameProgress::Profile(GetEngine())->LevelIndex, 1);
  _kills = 0;
  _outcome = Outcome::Playing;
  _continues = 0;
  _underway = false;
  _sightings.clear();
  _trapsTried.clear();
}

void Bot::LevelFinished() {
  if (_outcome != Outcome::Playing) return;
  _outcome = Outcome::Won;
  // The level pays one frame later: what the profile holds now is what it had before.
  _coinsAtEnd = GameProgress::Profile(GetEngine())->Coins;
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
  const double now = Time::RealtimeSinceStartup(GetEngine());
  // Weapons become Available one at a time: the newest is the last one seen turning so.
  if (_quitAt < 0) NewestAvailable();
  // An advert on the screen plays out by itself; the waits for the next one count from its end, and
  // the bot does not quit while one plays: what it pays would be lost.
  if (AdvertShowing(GetEngine())) {
    _pressedAt = now;
    if (_quitAt >= 0) _quitAt = now + SECONDS_BETWEEN_PRESSES;
    return;
  }
  if (_quitAt >= 0) {
    if (!_quit && now >= _quitAt) {
      _quit = true;
      Quit();
    }
    return;
  }
  // A tap out on the page is waited for: a second one would land on whatever the first opened.
  if (_pageTapAt >= 0) {
    if (!Input::GetMouseButtonUp(GetEngine(), 0) && now - _pageTapAt < PAGE_TAP_PATIENCE) return;
    _pageTapAt = -1;
  }
  // Until the level first runs, the weapon in hand may still change in the store.
  if (_outcome == Outcome::Playing && !_underway) {
    if (GlobalEvents::Of(GetEngine()).IsPaused()) _weapon = GameProgress::Profile(GetEngine())->GetCurrentWeaponInHands();
    else _underway = true;
  }
  if (now < _nextPressAt) return;
  GUIManager* gui = GUIManager::Existing(GetEngine());
  WindowBase* top = gui ? gui->TopWindow() : nullptr;
  // By handle, not by address: a window made where a closed one lay is another window.
  const Handle<WindowBase> shown(top);
  if (shown != _shownTop) {
    _shownTop = shown;
    _shownAt = Time::RealtimeSinceStartup(GetEngine());
  }
  if (top && top->IsVisible()) {
    OnWindows(*top);
    return;
  }
  if (gui) return;
  // Content without windows (test levels): the level's end is the end of the bot's part.
  if (_outcome == Outcome::Playing) {
    if (!GlobalEvents::Of(GetEngine()).IsPaused()) Aim();
  } else if (_leaving.empty() && _played < _levels) {
    Leave("done");
  }
}

bool Bot::Press(const Button* button) {
  if (!button || !button->GetSceneObject().ActiveInHierarchy() || !button->AcceptsTaps()) return false;
  const RectTransform* rect = button->GetComponent<RectTransform>();
  if (!rect) return false;
  const Vector2 at = rect->ScreenCenter();
  // Only what a finger would reach: the button must be the widget on top at that point.
  if (UiModule::Of(GetEngine()).SelectableAt(at) != button) return false;
  Tap(at);
  _pressedAt = Time::RealtimeSinceStartup(GetEngine());
  _nextPressAt = _pressedAt + SECONDS_BETWEEN_PRESSES;
  return true;
}

void Bot::Tap(Vector2 at) {
  if (_taps == Taps::Input) {
    Input::QueueTap(GetEngine(), at);
    return;
  }
  std::printf("[bot] tap %.1f %.1f\n", at.x, at.y);
  std::fflush(stdout);
  _pageTapAt = Time::RealtimeSinceStartup(GetEngine());
}

void Bot::Leave(const char* wayOn) {
  ++_played;
  _totalKills += _kills;
  if (_outcome == Outcome::Won) {
    ++_won;
    if (_continues > 0) ++_wonAfterContinue;
  }
  _leaving = wayOn;
  if (_played >= _levels) _quitAt = Time::RealtimeSinceStartup(GetEngine()) + SECONDS_BETWEEN_PRESSES;
}

void Bot::Report() {
  const bool won = _outcome == Outcome::Won;
  std::string how = won ? "won" : "lost";
  if (_continues == 1) how += " after a continue";
  if (_continues > 1) how += " after " + std::to_string(_continues) + " continues";
  const int coins = GameProgress::Profile(GetEngine())->Coins;
  std::printf("[bot] level %d: %s with %s, %d enemies killed, %+d coins (%d in all); %s at %.1f s\n", _levelNumber, how.c_str(),
              _weapon.c_str(), _kills, won ? coins - _coinsAtEnd : 0, coins, _leaving.c_str(), Time::RealtimeSinceStartup(GetEngine()));
  std::fflush(stdout);
  _leaving.clear();
}

void Bot::Quit() {
  if (!_leaving.empty()) Report();
  std::printf("[bot] summary (%s): %d level%s played, %d won (%d after a continue), %d lost, %d enemies killed, %d coins\n",
              _skill.Describe().c_str(), _played, _played == 1 ? "" : "s", _won, _wonAfterContinue, _played - _won, _totalKills,
              GameProgress::Profile(GetEngine())->Coins);
  std::fflush(stdout);
  Application::Quit(GetEngine());
}

void Bot::OnWindows(WindowBase& top) {
  switch (top.Type) {
    case WinType::Main: {
      auto& main = static_cast<WindowMain&>(top);
      if (_shop && GlobalEvents::Of(GetEngine()).IsPaused()) {
        _shop = false;
        _storePresses = 0;
        if (StoreIsWorthAVisit() && Press(main._storeButton.Get())) return;
      }
      if (Press(main._targetButton.Get())) return;
      if (!GlobalEvents::Of(GetEngine()).IsPaused()) Aim();
      return;
    }
    case WinType::Victory: {
      auto& victory = static_cast<WindowVictory&>(top);
      const MyButton* next = victory._nextButton.Get();
      if (!_leaving.empty()) {
        // Pressed already: the next level is on its way, unless the double-coins advert did not pay.
        if (Time::RealtimeSinceStartup(GetEngine()) - _pressedAt >= ADVERT_PATIENCE && Press(next)) _leaving = "next";
        return;
      }
      if (!next || !next->GetSceneObject().ActiveInHierarchy()) return;  // the window is still appearing
      const MyButton* twice = victory._doubleButton.Get();
      const bool wantsDouble = _levelNumber % 2 == 0 && twice && twice->GetSceneObject().ActiveInHierarchy();
      if (wantsDouble && twice->AcceptsTaps() && Press(twice)) {
        Leave("double coins, next");
      } else if (wantsDouble && Time::RealtimeSinceStartup(GetEngine()) - _shownAt < ADVERT_PATIENCE) {
        return;  // the next advert is still loading: worth a few seconds
      } else if (Press(next)) {
        Leave("next");
      } else {
        return;
      }
      _shop = true;
      return;
    }
    case WinType::Defeat: {
      if (!_leaving.empty()) return;
      auto& lose = static_cast<WindowLose&>(top);
      const MyButton* go = lose._continueButton.Get();
      if (_continues == 0 && go && go->AcceptsTaps() && Press(go)) {
        ++_continues;
        _outcome = Outcome::Playing;
        std::printf("[bot] level %d: lost, continues after an advert at %.1f s\n", _levelNumber, Time::RealtimeSinceStartup(GetEngine()));
        std::fflush(stdout);
        return;
      }
      if (Press(lose._resetButton.Get())) Leave("restart");
      return;
    }
    default: OnRewardWindows(top); return;
  }
}

void Bot::Look() {
  const Camera* camera = Camera::Main(GetEngine());
  const double now = Time::RealtimeSinceStartup(GetEngine());
  const Vector2 screen = camera ? camera->PixelSize() : Vector2(0);
  auto inView = [&](EnemyConverter* e) {
    if (!e || e->IsDead || !camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(e->GetHeadTransform().Position());
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
  };
  std::erase_if(_sightings, [&](const Sighting& s) { return !inView(s.enemy.Get()); });
  for (const auto& h : EntityManager::Enemies(GetEngine())) {
    EnemyConverter* e = h.Get();
    if (!inView(e)) continue;
    const bool known = std::any_of(_sightings.begin(), _sightings.end(), [&](const Sighting& s) { return s.enemy.Get() == e; });
    if (!known) _sightings.push_back({Handle<EnemyConverter>(e), now});
  }
}

bool Bot::TrapToSpring(const Camera& camera, Vector3& screenPoint) {
  const Vector2 screen = camera.PixelSize();
  for (SceneObjectBeh* trap : FindObjectsOfType<SceneObjectBeh>(GetEngine())) {
    const SphereCollider* target = trap->GetComponent<SphereCollider>();
    // One try each: a person who missed a trap's target turns back to the enemies.
    const bool tried = std::any_of(_trapsTried.begin(), _trapsTried.end(), [trap](const Handle<SceneObjectBeh>& t) { return t.Get() == trap; });
    if (trap->Activated() || !target || tried) continue;
    const Transform& t = trap->GetTransform();
    const Vector3 p = camera.WorldToScreenPoint(t.TransformPoint(target->Center()));
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
    for (const auto& h : EntityManager::Enemies(GetEngine())) {
      const EnemyConverter* e = h.Get();
      if (!e || e->IsDead || e->IsPaused) continue;
      const Vector3 d = e->GetTransform().Position() - t.Position();
      if (glm::length(Vector3(d.x, 0, d.z)) < TRAP_REACH) {
        screenPoint = p;
        _trapsTried.emplace_back(trap);
        return true;
      }
    }
  }
  return false;
}

void Bot::Aim() {
  Look();
  PlayerConverter* player = PlayerConverter::Instance(GetEngine());
  Camera* camera = Camera::Main(GetEngine());
  if (!player || !player->InBattle || player->GameStoppedTag || !camera) return;
  const double now = Time::RealtimeSinceStartup(GetEngine());
  // The thumb's pace, and the weapon's: a player soon learns not to tap before the weapon is ready.
  if (now < _nextTapAt || now - _lastTap < GameDataManager::Instance(GetEngine())->AttackDelayOf(GameProgress::Profile(GetEngine())->GetCurrentWeaponInHands()))
    return;
  // The nearest of the enemies the bot has noticed: in view for its reaction time at least.
  // Not one with a friend in front of it or just beside: a person does not shoot at a friend.
  const Vector3 from = player->GetTransform().Position();
  float nearest = std::numeric_limits<float>::max();
  EnemyConverter* target = nullptr;
  for (const Sighting& s : _sightings) {
    EnemyConverter* e = s.enemy.Get();
    if (!e || now - s.since < _skill.reactionSeconds) continue;
    const float d = glm::length(e->GetHeadTransform().Position() - from);
    if (d < nearest && !FriendInTheWay(GetEngine(), *camera, *e, _skill.aimErrorPixels)) {
      nearest = d;
      target = e;
    }
  }
  // A trap about to catch an enemy comes first: a log over the way of one that is nearly under it.
  Vector3 aim(0);
  if (!TrapToSpring(*camera, aim)) {
    if (!target) return;
    aim = camera->WorldToScreenPoint(target->GetHeadTransform().Position());
  }
  const float e = _skill.aimErrorPixels;
  Tap(Vector2(aim.x, aim.y) + Vector2(Random::Range(GetEngine(), -e, e), Random::Range(GetEngine(), -e, e)));
  _lastTap = now;
  _nextTapAt = now + _skill.tapInterval * (1 + Random::Range(GetEngine(), 0.0f, TAP_PACE_SPREAD));
}
