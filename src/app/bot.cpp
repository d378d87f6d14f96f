#include "app/bot.h"

#include <cstdio>
#include <limits>

#include "core/events.h"
#include "flow/game_controller.h"
#include "progression/game_data_manager.h"
#include "core/timers.h"
#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"

Bot::Bot(int levels, float aimErrorPixels) : _levels(levels), _aimError(aimErrorPixels) {
  GlobalEvents::OnLevelStarted.Subscribe<&Bot::LevelStarted>(this);
  GlobalEvents::OnLevelFinished.Subscribe<&Bot::LevelFinished>(this);
  GlobalEvents::OnLevelFailed.Subscribe<&Bot::LevelFailed>(this);
  GlobalEvents::OnEnemyWasKilled.Subscribe<&Bot::EnemyWasKilled>(this);
}

Bot::~Bot() {
  GlobalEvents::OnLevelStarted.Unsubscribe<&Bot::LevelStarted>(this);
  GlobalEvents::OnLevelFinished.Unsubscribe<&Bot::LevelFinished>(this);
  GlobalEvents::OnLevelFailed.Unsubscribe<&Bot::LevelFailed>(this);
  GlobalEvents::OnEnemyWasKilled.Unsubscribe<&Bot::EnemyWasKilled>(this);
}

void Bot::LevelStarted() {
  _levelNumber = GameProgress::Profile()->LevelIndex + 1;
  _kills = 0;
  _outcome = Outcome::Playing;
  _framesSinceEnd = 0;
  _tapTarget = true;
}

void Bot::LevelFinished() {
  if (_outcome == Outcome::Playing) _outcome = Outcome::Won;
}

void Bot::LevelFailed() {
  if (_outcome == Outcome::Playing) _outcome = Outcome::Lost;
}

void Bot::EnemyWasKilled(EnemyInfo* enemy) {
  if (_outcome == Outcome::Playing && enemy && dynamic_cast<EnemyConverter*>(enemy->Entity())) ++_kills;
}

void Bot::AfterFrame() {
  if (Done()) return;
  if (!PlayerConverter::Instance()) return;
  // A level waits for the main screen's target to be tapped. Until that screen exists the bot does
  // what the tap does, once per level start: the only thing it does other than through the pointer.
  if (_tapTarget) {
    _tapTarget = false;
    GlobalEvents::SetGamePaused(false);
  }
  if (_outcome == Outcome::Playing) {
    Aim();
    return;
  }
  if (++_framesSinceEnd < FRAMES_AFTER_END) return;
  EndLevel();
}

void Bot::Aim() {
  PlayerConverter* player = PlayerConverter::Instance();
  Camera* camera = Camera::Main();
  if (!player->InBattle || player->GameStoppedTag || !camera) return;
  const double now = Time::RealtimeSinceStartup();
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
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
    const float d = glm::length(head - from);
    if (d < nearest) {
      nearest = d;
      aim = p;
      found = true;
    }
  }
  if (!found) return;
  const Vector2 error(Random::Range(-_aimError, _aimError), Random::Range(-_aimError, _aimError));
  Input::QueueTap(Vector2(aim.x, aim.y) + error);
  _lastTap = now;
}

void Bot::EndLevel() {
  const bool won = _outcome == Outcome::Won;
  ++_played;
  _totalKills += _kills;
  if (won) ++_won;
  std::printf("[bot] level %d: %s, %d enemies killed, %d coins\n", _levelNumber, won ? "won" : "lost", _kills,
              GameProgress::Profile()->Coins);
  std::fflush(stdout);
  _outcome = Outcome::Playing;
  _framesSinceEnd = 0;
  if (Done()) {
    std::printf("[bot] summary: %d levels played, %d won, %d lost, %d enemies killed, %d coins\n", _played, _won,
                _played - _won, _totalKills, GameProgress::Profile()->Coins);
    std::fflush(stdout);
    Application::Quit();
    return;
  }
  // Go on from inside the next frame, as a button pressed there would: the level launch counts on
  // its scene being replaced at the end of the frame it was asked in.
  Coroutines::WaitOneFrame([won] {
    if (won) GameController::NextLevel();
    else GameController::RestartLevel();
  });
}
