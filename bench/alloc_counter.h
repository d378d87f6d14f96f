#pragma once
// Counts every heap allocation of the benchmark program (it replaces the global operator new), so
// a benchmark can report allocations per iteration.
#include <cstddef>

namespace AllocCounter {
std::size_t Count();
}  // namespace AllocCounter
