// A whole battle frame of the game, on the battle scene of battle_scene.h, measured side by side in
// one run: after each frame a world of Bullet's own parts holding the same bodies (bullet_mirror.h)
// is brought to the game's states and takes the same steps, so that the frame is read against what
// Bullet alone costs for the same bodies in the same states; the frame at 10, 30, 100 and 300
// characters per character, with the same share of bodies awake; the heap allocations of a frame;
// the slow-motion dip apart, against as many ordinary frames right after it. Wall and CPU time side
// by side: when the two ratios part, the machine was busy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

#include "alloc_counter.h"
#include "battle_scene.h"
#include "bench_clock.h"
#include "bullet_mirror.h"
#include "platform/log.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/time.h"
#include "weapons/flying_bullet.h"

namespace {
constexpr float FRAME = Battle::FRAME;

struct Measured {
  BenchClock frame;   // per frame
  BenchClock bullet;  // per frame: Bullet alone stepping the same bodies as the frame stepped
  double layerBullet = 0;  // per frame: the layer's own timer around Bullet's stepping, callbacks in the step included
  double awakeShare = 0, mirrorAwakeShare = 0;  // simulated bodies awake, over the frames
  double allocs = 0, driverAllocs = 0;
  std::string scene;
  int mirrorObjects = 0, mirrorPairs = 0, gamePairs = 0;
};

// The frames of a fresh battle, each followed by Bullet alone taking the same steps on the same
// bodies in the same states (its time is kept apart; bringing it to those states is not timed).
Measured MeasureFrames(int characters, int frames) {
  Battle battle(characters);
  PhysicsWorld& physics = PhysicsWorld::Of(battle.engine);
  BulletMirror mirror(physics.Scene().BulletDynamics(), battle.engine.GetResources());
  const PhysicsStats before = physics.Stats();
  Measured m;
  BenchClock frameTime, bulletTime;
  std::size_t allocs = 0, driverAllocs = 0;
  double awake = 0, mirrorAwake = 0;
  for (int f = 0; f < frames; ++f) {
    const long steps = physics.Stats().steps;
    const std::size_t a = AllocCounter::Count(), d = AllocCounter::DriverCount();
    const BenchClock start = BenchClock::Now();
    battle.engine.Step(FRAME);
    frameTime += BenchClock::Now() - start;
    allocs += AllocCounter::Count() - a;
    driverAllocs += AllocCounter::DriverCount() - d;
    const PhysicsStats now = physics.Stats();
    awake += now.simulated ? static_cast<double>(now.awake) / now.simulated : 0;
    const int stepped = static_cast<int>(now.steps - steps);
    if (stepped == 0) {
      mirrorAwake += now.simulated ? static_cast<double>(now.awake) / now.simulated : 0;
      continue;
    }
    mirror.Follow();
    const BenchClock bulletStart = BenchClock::Now();
    mirror.Step(stepped, Time::FixedDeltaTime(battle.engine));
    bulletTime += BenchClock::Now() - bulletStart;
    mirrorAwake += now.simulated ? static_cast<double>(mirror.Awake()) / now.simulated : 0;
  }
  const PhysicsStats after = physics.Stats();
  m.frame = frameTime / frames;
  m.bullet = bulletTime / frames;
  m.layerBullet = (after.bulletSeconds - before.bulletSeconds) / frames;
  m.awakeShare = awake / frames;
  m.mirrorAwakeShare = mirrorAwake / frames;
  m.allocs = static_cast<double>(allocs) / frames;
  m.driverAllocs = static_cast<double>(driverAllocs) / frames;
  m.scene = battle.Scene();
  m.mirrorObjects = mirror.Objects();
  m.mirrorPairs = mirror.Pairs();
  m.gamePairs = after.pairs;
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

  // A second and a half of falling and running, before the first of the fallen comes to rest.
  constexpr int FRAMES = 90;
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
  double lowest[2] = {1e9, 1e9}, highest[2] = {0, 0};
  double shareLow = 1, shareHigh = 0;
  for (int i = 0; i < SIZES; ++i) {
    const int n = crowds[i];
    const double frame = median(rounds[i], [](const Measured& m) { return m.frame.wall; });
    const double cpu = median(rounds[i], [](const Measured& m) { return m.frame.cpu; });
    const double share = median(rounds[i], [](const Measured& m) { return m.awakeShare; });
    double allocs = 0, driverAllocs = 0;
    for (const Measured& m : rounds[i]) {
      allocs += m.allocs / ROUNDS;
      driverAllocs += m.driverAllocs / ROUNDS;
    }
    // The spread of the rounds shows how much the machine's load moved the figure.
    double fastest = 1e9, slowest = 0;
    for (const Measured& m : rounds[i]) {
      fastest = std::min(fastest, m.frame.wall);
      slowest = std::max(slowest, m.frame.wall);
    }
    std::printf("battle frame, %s: %.1f us a frame, %.2f us a character (rounds %.2f-%.2f; CPU %.2f us a character), "
                "%.0f%% of the simulated bodies awake; Bullet alone on the same bodies %.1f us, the layer's timer "
                "around Bullet's stepping %.1f us (medians of %d rounds); allocations a frame %.2f (the driver's %.2f)\n",
                rounds[i].back().scene.c_str(), frame * 1e6, frame * 1e6 / n, fastest * 1e6 / n, slowest * 1e6 / n,
                cpu * 1e6 / n, share * 100,
                median(rounds[i], [](const Measured& m) { return m.bullet.wall; }) * 1e6,
                median(rounds[i], [](const Measured& m) { return m.layerBullet; }) * 1e6, ROUNDS, allocs, driverAllocs);
    lowest[0] = std::min(lowest[0], frame / n);
    highest[0] = std::max(highest[0], frame / n);
    lowest[1] = std::min(lowest[1], cpu / n);
    highest[1] = std::max(highest[1], cpu / n);
    shareLow = std::min(shareLow, share);
    shareHigh = std::max(shareHigh, share);
  }
  std::printf("ratio of the dearest to the cheapest frame per character over 10, 30, 100, 300 %.2f (wall; CPU %.2f; "
              "medians of %d alternating rounds, %.0f-%.0f%% of the simulated bodies awake in every crowd; budget 1.20)\n",
              highest[0] / lowest[0], highest[1] / lowest[1], ROUNDS, shareLow * 100, shareHigh * 100);
  const Dip dip = MeasureDip(9);
  std::printf("slow-motion dip, %s: started in %.1f us, %.0f frames a dip at %.1f us a frame against %.1f us a frame "
              "right after it (medians of 9 dips, each on a fresh battle)\n",
              dip.scene.c_str(), dip.startSeconds * 1e6, dip.frames, dip.dipFrame * 1e6, dip.plainFrame * 1e6);
  std::printf("ratio frame in the dip/ordinary frame %.2f (a dip frame steps a quarter of the physics)\n", dip.ratio);
  const std::vector<Measured>& thirty = rounds[1];
  const Measured& last = thirty.back();
  std::printf("scene: %s; %d frames; Bullet alone: %d objects, %d pairs at the end (the game's %d), %.0f%% of the "
              "simulated bodies awake after its steps (the game's %.0f%%)\n",
              last.scene.c_str(), FRAMES, last.mirrorObjects, last.mirrorPairs, last.gamePairs,
              median(thirty, [](const Measured& m) { return m.mirrorAwakeShare; }) * 100,
              median(thirty, [](const Measured& m) { return m.awakeShare; }) * 100);
  std::printf("ratio battle frame/Bullet alone on the same bodies in the same states %.2f (wall; CPU %.2f; %.1f us "
              "against %.1f us a frame, the median of %d rounds, each frame followed by Bullet's; budget 1.10)\n",
              median(thirty, [](const Measured& m) { return m.frame.wall / m.bullet.wall; }),
              median(thirty, [](const Measured& m) { return m.frame.cpu / m.bullet.cpu; }),
              median(thirty, [](const Measured& m) { return m.frame.wall; }) * 1e6,
              median(thirty, [](const Measured& m) { return m.bullet.wall; }) * 1e6, ROUNDS);
  benchmark::Shutdown();
  return 0;
}
