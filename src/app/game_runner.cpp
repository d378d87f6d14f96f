#include "app/game_runner.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/kept_report.h"
#include "app/level_report.h"
#include "app/stall_watch.h"
#include "app/start_choices.h"
#include "core/event.h"
#include "platform/content/scene_manager.h"
#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/window/app_runner.h"

namespace {
// What the frames use. In the browser RunFrames hands the loop to the page and this call's stack
// is gone before the first frame, so it lives on the heap, held by the frame callback.
struct GameRun {
  explicit GameRun(const Options& options) : session(options) {}
  GameSession session;
  std::optional<Bot> bot;
  std::optional<LevelReport> report;
  std::optional<StallWatch> watch;  // headless runs: nobody is there to see one that cannot go on
  bool stalled = false;
  int loads = 0;
};
}  // namespace

int RunGame(const Options& options) {
  const auto game = std::make_shared<GameRun>(options);
  if (!game->session.Start()) return 1;
  Engine& engine = game->session.GetEngine();
  if (!ApplyStartChoices(engine, options)) return 2;
  RunOptions run;
  run.headless = options.headless;
  run.frames = static_cast<int>(options.frames.value_or(0));
  run.fps = static_cast<float>(options.fps);
  run.screenshots = options.screenshots;
  run.every = options.screenshotEvery;
  run.width = options.windowWidth;
  run.height = options.windowHeight;
  if (options.autoplay > 0) {
    game->bot.emplace(engine, options.autoplay, options.bot, options.botTaps);
    game->report.emplace(engine);
  }
  if (options.headless) game->watch.emplace(engine, options.autoplay > 0);
  game->loads = engine.GetSceneManager().LoadCount();
  run.afterFrame = [game, stats = options.stats](int frame) {
    if (game->bot) game->bot->AfterFrame();
    if (game->report) game->report->AfterFrame();
    if (const std::optional<std::string> why = game->watch && !game->stalled ? game->watch->AfterFrame() : std::nullopt) {
      std::printf("[railshot] stopped at frame %d: %s\n", frame, why->c_str());
      std::fflush(stdout);
      game->stalled = true;
      Application::Quit(game->session.GetEngine());
    }
    Engine& engine = game->session.GetEngine();
    SceneManager& scenes = engine.GetSceneManager();
    if (scenes.LoadCount() == game->loads) return;
    game->loads = scenes.LoadCount();
    std::printf("[railshot] frame %d: scene %s\n", frame, scenes.ActiveScenePath().c_str());
    if (stats)
      std::printf("[stats] frame %d: scene objects %zu, event handlers %td\n", frame, engine.Scene().Objects().size(),
                  EventHandlers::Live());
    std::fflush(stdout);
  };
  const int frames = RunFrames(engine, run);
  const int status = game->stalled ? 1 : frames;
  if (game->report) game->report->Finish();
  std::printf("[railshot] done: %llu frames, %.2f s of game time, scene %s\n",
              static_cast<unsigned long long>(engine.GetClock().frameCount), engine.GetClock().gameTime,
              engine.GetSceneManager().ActiveScenePath().c_str());
  // A run must not pass for one that kept what it was asked to keep.
  if (ReportWhatWasNotKept(engine) && status == 0) return 1;
  return status;
}
