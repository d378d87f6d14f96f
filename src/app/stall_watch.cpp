/*
 * Decides after each frame whether a headless run should stop, and words the reason. The level
 * events record whether a level has started, whether it is running and when it began; AfterFrame
 * compares the clock, the scene loads and the top window with the values it kept from the call
 * before. Three limits are then tested in turn: no level started, nothing moving, and a level
 * lasting too long. The first two use real time and the third game time.
 */
#include "app/stall_watch.h"

#include "core/events.h"
#include "platform/ads/test_ad_network.h"
#include "platform/content/scene_manager.h"
#include "platform/engine.h"
#include "platform/quoted.h"
#include "progression/game_progress.h"
#include "simulation/player_converter.h"
#include "simulation/way_point_converter.h"
#include "ui/gui_manager.h"
#include "ui/window_base.h"

namespace {
// The cast drops the fraction: 30.0 becomes "30 s", where to_string on the double would give
// "30.000000 s".
std::string Seconds(double s) { return std::to_string(static_cast<long long>(s)) + " s"; }
}  // namespace

StallWatch::StallWatch(Engine& engine, bool botPlays, Limits limits) : _engine(engine), _botPlays(botPlays), _limits(limits) {
  GlobalEvents& events = GlobalEvents::Of(engine);
  _subscriptions.Add(events.OnLevelStarted.Connect<&StallWatch::LevelStarted>(this));
  _subscriptions.Add(events.OnLevelFinished.Connect<&StallWatch::LevelEnded>(this));
  _subscriptions.Add(events.OnLevelFailed.Connect<&StallWatch::LevelEnded>(this));
}

void StallWatch::LevelStarted() {
  _started = _levelRunning = true;
  // Taken anew at each start, so a level played again gets its full time.
  _levelStartedAt = _engine.GetClock().gameTime;
}

void StallWatch::LevelEnded() { _levelRunning = false; }

std::optional<std::string> StallWatch::AfterFrame() {
  const Clock& clock = _engine.GetClock();
  const double now = clock.realTime;
  const GUIManager* gui = GUIManager::Existing(_engine);
  const WindowBase* top = gui ? gui->TopWindow() : nullptr;
  const TestAdNetwork* ads = _engine.FindModule<TestAdNetwork>();
  const int loads = _engine.GetSceneManager().LoadCount();
  // The kept time and load count begin at -1, so the first call counts as a move and the idle time
  // runs from there. A showing advert counts by itself, as the other values may stand still
  // meanwhile.
  if (clock.gameTime != _gameTime || loads != _loads || top != _top || (ads && ads->IsShowing())) _lastMoveAt = now;
  _gameTime = clock.gameTime;
  _loads = loads;
  _top = top;

  if (!_started && now > _limits.startSeconds)
    return "no level has started " + Seconds(_limits.startSeconds) +
           " after start-up: the content cannot be played (the errors above say why)";
  // With a limit of 60 and the last move at second 100, the run stops once the clock passes 160.
  if (now - _lastMoveAt > _limits.idleSeconds) {
    std::string where = top ? "the game is paused under the window " + Quoted(top->GetSceneObject().Name())
                            : "the game is paused and no window is open";
    return "nothing has moved on for " + Seconds(_limits.idleSeconds) + ": " + where +
           (_botPlays ? ", and the bot finds nothing to tap" : ", and nobody taps (--autoplay N lets the bot play)");
  }
  // A paused level adds no game time and so cannot run into this limit; the idle test above covers
  // that wait.
  if (_levelRunning && clock.gameTime - _levelStartedAt > _limits.levelSeconds) {
    const PlayerConverter* player = PlayerConverter::Instance(_engine);
    const WayPointConverter* next = player ? player->NextWayPoint.Get() : nullptr;
    const Profile* profile = GameProgress::Loaded(_engine);
    // Adding 1LL makes the sum in a wider type, so the largest int index cannot overflow. The
    // number is 0 when no profile is loaded.
    return "the level " + std::to_string(profile ? profile->LevelIndex + 1LL : 0) + " (" +
           OneLine(_engine.GetSceneManager().ActiveScenePath()) + ") has gone on for " + Seconds(_limits.levelSeconds) +
           " of game time without an end" +
           (next ? "; the player is on the way to " + Quoted(next->GetSceneObject().Name()) : std::string());
  }
  return std::nullopt;
}
