// Raising an event beside calling its handlers directly, and the allocations a raise makes. The
// ratio that counts is like for like: the same handlers, out of line, called by the raise and
// directly. It is the median over repetitions that alternate the two, so that a swing of the
// machine's load falls on both sides; wall and CPU time side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "bench_clock.h"
#include "core/event.h"

namespace {
// A handler as the game has them, in two kinds. Most take their whole body into the thunk that the
// event calls, because a component subscribes its own method in its own file: `Add`. A larger one
// stays out of line, and its thunk jumps on to it: `OnValue`. The direct calls call the handler out
// of line, as a caller in another file would.
struct Listener {
  int sum = 0;
  void Add(int v) { sum += v; }
  [[gnu::noinline]] void OnValue(int v) { Add(v); }
};

constexpr int HANDLERS = 4;

struct Targets {
  Listener listeners[HANDLERS];
  Listener* volatile direct[HANDLERS] = {&listeners[0], &listeners[1], &listeners[2], &listeners[3]};
  Event<int> event;         // thunks with the handler's body in them
  Event<int> jumpingEvent;  // thunks that jump on to the handler
  Targets() {
    for (Listener& l : listeners) {
      event.Subscribe<&Listener::Add>(&l);
      jumpingEvent.Subscribe<&Listener::OnValue>(&l);
    }
  }
  void CallDirectly() {
    for (Listener* l : direct) l->OnValue(1);
    benchmark::ClobberMemory();
  }
  void Raise() {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  void RaiseJumping() {
    jumpingEvent.Raise(1);
    benchmark::ClobberMemory();
  }
};

void BM_DirectCalls(benchmark::State& state) {
  Targets t;
  for (auto _ : state) t.CallDirectly();
  benchmark::DoNotOptimize(t.listeners[0].sum);
}
BENCHMARK(BM_DirectCalls);

void BM_RaiseEvent(benchmark::State& state) {
  Targets t;
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) t.Raise();
  state.counters["allocs/raise"] =
      benchmark::Counter(static_cast<double>(AllocCounter::Count() - before) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(t.listeners[0].sum);
}
BENCHMARK(BM_RaiseEvent);

void BM_RaiseEventToOutOfLineHandlers(benchmark::State& state) {
  Targets t;
  for (auto _ : state) t.RaiseJumping();
  benchmark::DoNotOptimize(t.listeners[0].sum);
}
BENCHMARK(BM_RaiseEventToOutOfLineHandlers);

// Each timed loop lives in a function of its own, all aligned alike, so that where the linker
// happens to put a loop does not tilt the ratio: a loop this small runs faster or slower by a fifth
// with its place in the instruction cache's lines.
template <void (Targets::*Call)()>
[[gnu::noinline, gnu::aligned(64)]] BenchClock Time(Targets& t, int calls) {
  const BenchClock start = BenchClock::Now();
  for (int i = 0; i < calls; ++i) (t.*Call)();
  return (BenchClock::Now() - start) / (calls * 1e-9);  // nanoseconds a call
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  constexpr int REPETITIONS = 15, CALLS = 2'000'000;
  Targets t;
  std::vector<double> direct, raise, jumping, ratio, jumpingRatio, jumpingCpuRatio;
  for (int r = 0; r < REPETITIONS; ++r) {
    const BenchClock d = Time<&Targets::CallDirectly>(t, CALLS);
    const BenchClock e = Time<&Targets::Raise>(t, CALLS);
    const BenchClock j = Time<&Targets::RaiseJumping>(t, CALLS);
    direct.push_back(d.wall);
    raise.push_back(e.wall);
    jumping.push_back(j.wall);
    ratio.push_back(e.wall / d.wall);
    jumpingRatio.push_back(j.wall / d.wall);
    jumpingCpuRatio.push_back(j.cpu / d.cpu);
  }
  benchmark::DoNotOptimize(t.listeners[0].sum);
  std::printf("event raise: %d handlers, %d repetitions of %d calls; direct %.2f ns, raise %.2f ns, raise to handlers out "
              "of line %.2f ns (medians)\n",
              HANDLERS, REPETITIONS, CALLS, Median(direct), Median(raise), Median(jumping));
  std::printf("ratio raise with the handlers' bodies in its thunks/direct calls out of line %.2f (median; not like for "
              "like: the raise's side has no call into the handler)\n",
              Median(ratio));
  std::printf("ratio raise/direct like for like, the same handlers out of line on both sides %.2f (wall; CPU %.2f; "
              "median; budget 1.30)\n",
              Median(jumpingRatio), Median(jumpingCpuRatio));
  benchmark::Shutdown();
  return 0;
}
