// Loading each level of the shipped level list: the scene file read and checked, its objects
// (characters with their ragdolls, scenery, props) created and their first frame run. The goal is
// under 50 ms a level; the slowest level is what counts.
#include <benchmark/benchmark.h>

#include "app/game_layers.h"
#include "flow/config.h"
#include "platform/content/scene_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "simulation/entity_manager.h"

namespace {
struct Game {
  LogCapture quiet;
  Engine engine;
  Game() {
    RegisterGameLayers(engine);
    EntityManager::Init(engine);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_LoadLevel(benchmark::State& state) {
  Game& game = TheGame();
  const auto& levels = GameConfig::GetGameConfig(game.engine)->Levels().Scenes;
  const std::string scene = levels[static_cast<std::size_t>(state.range(0)) % levels.size()].Scene;
  state.SetLabel(scene);
  for (auto _ : state) {
    EntityManager::CleanUp(game.engine);
    game.engine.GetSceneManager().LoadScene(scene);
    game.engine.Step(1.0f / 60);
  }
}
BENCHMARK(BM_LoadLevel)->DenseRange(0, 29)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
