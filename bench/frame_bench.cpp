// A whole battle frame of the game, on the battle scene of battle_scene.h. Measured side by side in
// one run: the frame against the time Bullet's own stepping takes inside the same frames, the frame
// at 10, 30, 100 and 300 characters per character, and the heap allocations of a frame; the
// slow-motion dip apart, against as many ordinary frames right after it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

#include "alloc_counter.h"
#include "battle_scene.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "weapons/flying_bullet.h"

namespace {
constexpr float FRAME = Battle::FRAME;

struct Measured {
  double frameSeconds = 0;   // per frame
  double bulletSeconds = 0;  // per frame, inside Bullet's stepping
  double allocs = 0, driverAllocs = 0;
  std::string scene;
};

Measured MeasureFrames(int characters, int frames) {
  Battle battle(characters);
  const PhysicsStats before = PhysicsWorld::Get().Stats();
  const std::size_t allocsBefore = AllocCounter::Count(), driverBefore = AllocCounter::DriverCount();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) battle.engine.Step(FRAME);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Measured m;
  m.frameSeconds = seconds / frames;
  m.bulletSeconds = (PhysicsWorld::Get().Stats().bulletSeconds - before.bulletSeconds) / frames;
  m.allocs = static_cast<double>(AllocCounter::Count() - allocsBefore) / frames;
  m.driverAllocs = static_cast<double>(AllocCounter::DriverCount() - driverBefore) / frames;
  m.scene = battle.Scene();
  return m;
}

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) battle.engine.Step(FRAME);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before) /
                                                      static_cast<double>(state.iterations()));
  state.counters["arrows left"] = benchmark::Counter(battle.InFlight());
}
BENCHMARK(BM_BattleFrame)->Arg(30)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The slow-motion dip on its own: the frame that starts it, and the frames while it runs.
void BM_SlowMotionDip(benchmark::State& state) {
  Battle battle(30);
  std::size_t startAllocs = 0, frameAllocs = 0;
  int dips = 0, frames = 0;
  for (auto _ : state) {
    const std::size_t start = AllocCounter::Count();
    battle.dipper->OnDelayEffect();
    startAllocs += AllocCounter::Count() - start;
    ++dips;
    while (FlyingBullet::delayEffect(battle.engine)) {
      const std::size_t frame = AllocCounter::Count();
      battle.engine.Step(FRAME);
      frameAllocs += AllocCounter::Count() - frame;
      ++frames;
    }
  }
  state.counters["allocs/dip start"] = benchmark::Counter(static_cast<double>(startAllocs) / dips);
  state.counters["allocs/frame in dip"] = benchmark::Counter(frames ? static_cast<double>(frameAllocs) / frames : 0);
  state.counters["frames/dip"] = benchmark::Counter(static_cast<double>(frames) / dips);
}
BENCHMARK(BM_SlowMotionDip)->Unit(benchmark::kMillisecond)->Iterations(10);

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The dip against the same battle without it: each dip on a fresh battle, then as many ordinary
// frames right after it.
struct Dip {
  double startSeconds = 0;  // the call that starts a dip
  double dipFrame = 0, plainFrame = 0, ratio = 0;  // medians over the repetitions
  double frames = 0;                               // a dip's frames
  std::string scene;
};

Dip MeasureDip(int repetitions) {
  std::vector<double> starts, dipFrames, plainFrames, ratios;
  std::string scene;
  int frames = 0;
  for (int r = 0; r < repetitions; ++r) {
    Battle battle(30);
    scene = battle.Scene();
    auto t = std::chrono::steady_clock::now();
    battle.dipper->OnDelayEffect();
    starts.push_back(SecondsSince(t));
    int n = 0;
    t = std::chrono::steady_clock::now();
    for (; FlyingBullet::delayEffect(battle.engine); ++n) battle.engine.Step(FRAME);
    dipFrames.push_back(SecondsSince(t) / std::max(n, 1));
    t = std::chrono::steady_clock::now();
    for (int f = 0; f < n; ++f) battle.engine.Step(FRAME);
    plainFrames.push_back(SecondsSince(t) / std::max(n, 1));
    ratios.push_back(dipFrames.back() / plainFrames.back());
    frames += n;
  }
  return {Median(starts), Median(dipFrames), Median(plainFrames), Median(ratios),
          static_cast<double>(frames) / repetitions, scene};
}
}  // namespace

int main(int argc, char** argv) {
  // The game's info lines (an axe aiming in each dip) would come between the figures.
  Log::SetLevel(LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  constexpr int FRAMES = 120;
  // The four crowd sizes in alternating rounds (up, then down again), the median per size: a slow
  // minute of the machine slows one round of every size, not one size.
  constexpr int ROUNDS = 7;
  const int crowds[] = {10, 30, 100, 300};
  constexpr int SIZES = static_cast<int>(std::size(crowds));
  std::vector<Measured> rounds[SIZES];
  for (int round = 0; round < ROUNDS; ++round)
    for (int k = 0; k < SIZES; ++k) {
      const int i = round % 2 ? SIZES - 1 - k : k;
      rounds[i].push_back(MeasureFrames(crowds[i], FRAMES));
    }
  auto median = [](const std::vector<Measured>& runs, auto figure) {
    std::vector<double> v;
    for (const Measured& m : runs) v.push_back(figure(m));
    return Median(std::move(v));
  };
  double lowest = 1e9, highest = 0;
  for (int i = 0; i < SIZES; ++i) {
    const int n = crowds[i];
    const double frame = median(rounds[i], [](const Measured& m) { return m.frameSeconds; });
    const double bullet = median(rounds[i], [](const Measured& m) { return m.bulletSeconds; });
    double allocs = 0, driverAllocs = 0;
    for (const Measured& m : rounds[i]) {
      allocs += m.allocs / ROUNDS;
      driverAllocs += m.driverAllocs / ROUNDS;
    }
    // The spread of the rounds shows how much the machine's load moved the figure.
    double fastest = 1e9, slowest = 0;
    for (const Measured& m : rounds[i]) {
      fastest = std::min(fastest, m.frameSeconds);
      slowest = std::max(slowest, m.frameSeconds);
    }
    std::printf("battle frame, %s: %.1f us a frame, %.2f us a character (rounds %.2f-%.2f), Bullet's stepping %.1f us "
                "(medians of %d rounds); allocations a frame %.2f (the driver's %.2f)\n",
                rounds[i].back().scene.c_str(), frame * 1e6, frame * 1e6 / n, fastest * 1e6 / n, slowest * 1e6 / n,
                bullet * 1e6, ROUNDS, allocs, driverAllocs);
    lowest = std::min(lowest, frame / n);
    highest = std::max(highest, frame / n);
  }
  std::printf("ratio of the dearest to the cheapest frame per character over 10, 30, 100, 300: %.2f (medians of %d "
              "alternating rounds; budget 1.20)\n",
              highest / lowest, ROUNDS);
  const Dip dip = MeasureDip(9);
  std::printf("slow-motion dip, %s: started in %.1f us, %.0f frames a dip at %.1f us a frame against %.1f us a frame "
              "right after it (medians of 9 dips, each on a fresh battle)\n",
              dip.scene.c_str(), dip.startSeconds * 1e6, dip.frames, dip.dipFrame * 1e6, dip.plainFrame * 1e6);
  std::printf("ratio frame in the dip/ordinary frame %.2f (a dip frame steps a quarter of the physics)\n", dip.ratio);
  const std::vector<Measured>& thirty = rounds[1];
  std::printf("scene: %s; %d frames\n", thirty.back().scene.c_str(), FRAMES);
  std::printf("ratio battle frame/Bullet's stepping in the same frames %.2f, the median of %d rounds (%.1f us against "
              "%.1f us; budget 1.20)\n",
              median(thirty, [](const Measured& m) { return m.frameSeconds / m.bulletSeconds; }), ROUNDS,
              median(thirty, [](const Measured& m) { return m.frameSeconds; }) * 1e6,
              median(thirty, [](const Measured& m) { return m.bulletSeconds; }) * 1e6);
  benchmark::Shutdown();
  return 0;
}
