/*
 * Follows one level at a time through the game's global events and prints a summary line once its
 * outcome is final. The event handlers move the outcome between none, playing, won and lost, and
 * kills and shots count only while it is playing. AfterFrame adds up the time and prints a win
 * some frames late, while a loss is held until the next level start or Finish. Printing sets the
 * outcome back to none, so the same result is not told twice.
 */
#include "app/level_report.h"

#include <cstdio>

#include "core/events.h"
#include "core/saturating.h"
#include "flow/game_logic_helper.h"
#include "platform/content/scene_manager.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "simulation/human_converter.h"
#include "simulation/player_converter.h"
#include "simulation/way_point_converter.h"

LevelReport::LevelReport(Engine& engine) : _engine(engine) {
  GlobalEvents& events = GlobalEvents::Of(engine);
  _subscriptions.Add(events.OnLevelStarted.Connect<&LevelReport::LevelStarted>(this));
  _subscriptions.Add(events.OnLevelFinished.Connect<&LevelReport::LevelFinished>(this));
  _subscriptions.Add(events.OnLevelFailed.Connect<&LevelReport::LevelFailed>(this));
  _subscriptions.Add(events.OnResurrectPlayer.Connect<&LevelReport::Resurrected>(this));
  _subscriptions.Add(events.OnEnemyWasKilled.Connect<&LevelReport::EnemyWasKilled>(this));
  _subscriptions.Add(events.OnShootInPoint.Connect<&LevelReport::Shot>(this));
}

void LevelReport::LevelStarted() {
  // Must come first: a loss still held is printed from the fields that the lines below overwrite.
  Finish();
  Profile& profile = *GameProgress::Profile(GetEngine());
  _outcome = Outcome::Playing;
  _level = SaturatingAdd(profile.LevelIndex, 1);
  _scene = GetEngine().GetSceneManager().ActiveScenePath();
  _weapon = profile.GetCurrentWeaponInHands();
  _time = 0;
  _kills = _shots = _continues = 0;
  _coinsAtStart = profile.Coins;
  _framesSinceEnd = 0;
  _friendDied = false;
  _lostAt.clear();
}

void LevelReport::LevelFinished() {
  if (_outcome == Outcome::Playing) _outcome = Outcome::Won;
}

void LevelReport::LevelFailed() {
  if (_outcome != Outcome::Playing) return;
  _outcome = Outcome::Lost;
  PlayerConverter* player = PlayerConverter::Instance(GetEngine());
  WayPointConverter* at = player ? player->NextWayPoint.Get() : nullptr;
  // Stays empty without a player or a next way point, and Print then leaves out the " at ..."
  // part.
  _lostAt = at ? at->GetSceneObject().Name() : "";
}

void LevelReport::Resurrected() {
  if (_outcome != Outcome::Lost) return;
  _outcome = Outcome::Playing;
  ++_continues;
  _friendDied = false;
  _lostAt.clear();
}

void LevelReport::EnemyWasKilled(EnemyInfo* enemy) {
  if (_outcome != Outcome::Playing || !enemy) return;
  if (dynamic_cast<EnemyConverter*>(enemy->Entity())) ++_kills;
  if (dynamic_cast<FriendConverter*>(enemy->Entity())) _friendDied = true;
}

void LevelReport::Shot(Vector3, const RaycastHit&) {
  if (_outcome == Outcome::Playing) ++_shots;
}

void LevelReport::AfterFrame() {
  if (_outcome == Outcome::Playing) {
    if (!GlobalEvents::Of(GetEngine()).IsPaused()) _time += Time::DeltaTime(GetEngine());
    // Until the level first runs, the player may still change weapons on the main screen.
    else if (_time == 0) _weapon = GameProgress::Profile(GetEngine())->GetCurrentWeaponInHands();
    return;
  }
  // A win is told once the level has paid; a loss waits for a continue or a new start.
  if (_outcome != Outcome::Won || ++_framesSinceEnd < FRAMES_AFTER_END) return;
  Print();
}

void LevelReport::Finish() {
  if (_outcome == Outcome::Lost) Print();
}

void LevelReport::Print() {
  // 100 coins at the start and 125 now give 25, printed as +25; the format writes the sign for
  // zero too.
  const int coins = SaturatingSub(GameProgress::Profile(GetEngine())->Coins, _coinsAtStart);
  std::string how = _outcome == Outcome::Won ? "won" : "lost";
  if (_outcome == Outcome::Lost && !_lostAt.empty()) how += " at " + _lostAt;
  if (_continues == 1) how += " after a continue";
  if (_continues > 1) how += " after " + std::to_string(_continues) + " continues";
  if (_outcome == Outcome::Lost && _friendDied) how += ", a friend died";
  std::printf("[level] %d %s %s: %.2f s, %d/%d enemies, %d shots, %+d coins, %s\n", _level, _scene.c_str(), how.c_str(), _time,
              _kills, GameLogicHelper::TotalEnemiesOnLevel(GetEngine()), _shots, coins, _weapon.c_str());
  // Output to a pipe or file is buffered, so the flush lets a reader see the line while the run
  // goes on.
  std::fflush(stdout);
  _outcome = Outcome::None;
}
