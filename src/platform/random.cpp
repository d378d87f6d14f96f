#include "platform/random.h"

#include <random>

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(12345);
  return engine;
}
}  // namespace

namespace Random {
void Seed(std::uint64_t seed) { Engine().seed(seed); }

int Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(Engine());
}

float Range(float min, float max) {
  if (max <= min) return min;
  // Draw on the closed interval: scale a 24-bit integer so both ends can come up.
  const std::uint64_t bits = Engine()() >> 40;
  return min + (max - min) * (static_cast<float>(bits) / static_cast<float>((1u << 24) - 1));
}

float Value() { return Range(0.0f, 1.0f); }
}  // namespace Random
