/*
 * Steps the engine through a fixed number of equal frames with no window, printing a line when the
 * scene load count changes and a summary at the end.
 */
#include "app/headless_runner.h"

#include <cstdio>

#include "app/game_session.h"
#include "platform/content/scene_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

int RunHeadless(const Options& options) {
  GameSession session(options);
  if (!session.Start()) return 1;
  Engine& engine = session.GetEngine();
  // Each step is the same length, so game time does not follow the wall clock.
  const float frameTime = 1.0f / static_cast<float>(options.fps);
  // Without a limit 600 frames are run, which is 10 seconds of stepping at 60 fps.
  const long frames = options.frames.value_or(600);
  int loads = engine.GetSceneManager().LoadCount();
  for (long f = 0; f < frames; ++f) {
    engine.Step(frameTime);
    if (engine.GetSceneManager().LoadCount() != loads) {
      loads = engine.GetSceneManager().LoadCount();
      std::printf("[headless] frame %ld: scene %s\n", f + 1, engine.GetSceneManager().ActiveScenePath().c_str());
    }
  }
  std::printf("[headless] done: %ld frames, %.2f s of game time, scene %s\n", frames, engine.GetClock().gameTime,
              engine.GetSceneManager().ActiveScenePath().c_str());
  std::fflush(stdout);
  return 0;
}
