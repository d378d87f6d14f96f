// Raising an event beside calling its handlers directly, and the allocations a raise makes. The
// ratio is the median over repetitions that alternate the two, so that a swing of the machine's
// load falls on both sides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "core/event.h"

namespace {
struct Listener {
  int sum = 0;
  // Handlers are real functions in the game, never inlined into the raise.
  [[gnu::noinline]] void OnValue(int v) { sum += v; }
};

constexpr int HANDLERS = 4;

struct Targets {
  Listener listeners[HANDLERS];
  Listener* volatile direct[HANDLERS] = {&listeners[0], &listeners[1], &listeners[2], &listeners[3]};
  Event<int> event;
  Targets() {
    for (Listener& l : listeners) event.Subscribe<&Listener::OnValue>(&l);
  }
  void CallDirectly() {
    for (Listener* l : direct) l->OnValue(1);
    benchmark::ClobberMemory();
  }
  void Raise() {
    event.Raise(1);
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

template <class F>
double NanosecondsPerCall(F&& call, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) call();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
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
  std::vector<double> direct, raise, ratio;
  for (int r = 0; r < REPETITIONS; ++r) {
    direct.push_back(NanosecondsPerCall([&] { t.CallDirectly(); }, CALLS));
    raise.push_back(NanosecondsPerCall([&] { t.Raise(); }, CALLS));
    ratio.push_back(raise.back() / direct.back());
  }
  benchmark::DoNotOptimize(t.listeners[0].sum);
  std::printf("event raise: %d handlers, %d repetitions of %d calls; direct %.2f ns, raise %.2f ns (medians)\n",
              HANDLERS, REPETITIONS, CALLS, Median(direct), Median(raise));
  std::printf("ratio raise/direct %.2f (median; budget 1.30)\n", Median(ratio));
  benchmark::Shutdown();
  return 0;
}
