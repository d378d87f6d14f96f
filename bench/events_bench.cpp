// Raising an event beside calling its handlers directly, and the allocations a raise makes.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"


#include "core/event.h"


namespace {
struct Listener {
  int sum = 0;
  // Handlers are real functions in the game, never inlined into the raise.
  [[gnu::noinline]] void OnValue(int v) { sum += v; }
};

constexpr int HANDLERS = 4;

void BM_DirectCalls(benchmark::State& state) {
  Listener listeners[HANDLERS];
  Listener* volatile targets[HANDLERS] = {&listeners[0], &listeners[1], &listeners[2], &listeners[3]};
  for (auto _ : state) {
    for (Listener* l : targets) l->OnValue(1);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_DirectCalls);

void BM_RaiseEvent(benchmark::State& state) {
  Listener listeners[HANDLERS];
  Event<int> event;
  for (Listener& l : listeners) event.Subscribe<&Listener::OnValue>(&l);
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  state.counters["allocs/raise"] =
      benchmark::Counter(static_cast<double>(AllocCounter::Count() - before) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_RaiseEvent);
}  // namespace

BENCHMARK_MAIN();
