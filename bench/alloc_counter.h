#pragma once
// Counts every heap allocation of the benchmark program, `malloc` and its kin as well as `new`
// (it replaces both), so that allocations made inside libraries count too. Those made by the GPU
// driver and its helpers are also counted apart, by the library the call came from.
#include <cstddef>

namespace AllocCounter {
std::size_t Count();        // all of them
std::size_t DriverCount();  // of those, the driver's
}  // namespace AllocCounter
