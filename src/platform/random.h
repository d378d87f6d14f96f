#pragma once
// Seedable uniform random numbers, one stream per engine (so a seed repeats a run).
#include <cstdint>

class Engine;

namespace Random {
void Seed(Engine& engine, std::uint64_t seed);
// Uniform integer in [min, maxExclusive); returns min when the range is empty.
int Range(Engine& engine, int min, int maxExclusive);
// Uniform float in [min, max].
float Range(Engine& engine, float min, float max);
// Uniform float in [0, 1].
float Value(Engine& engine);
}  // namespace Random
