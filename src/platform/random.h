#pragma once
// Seedable uniform random numbers shared by the whole game (one stream, so a seed repeats a run).
#include <cstdint>

namespace Random {
void Seed(std::uint64_t seed);
// Uniform integer in [min, maxExclusive); returns min when the range is empty.
int Range(int min, int maxExclusive);
// Uniform float in [min, max].
float Range(float min, float max);
// Uniform float in [0, 1].
float Value();
}  // namespace Random
