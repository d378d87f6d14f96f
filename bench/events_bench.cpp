// Raising an event beside calling its handlers directly, and the allocations a raise makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/event.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  state.counters["allocs/raise"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_RaiseEvent);
}  // namespace

BENCHMARK_MAIN();
