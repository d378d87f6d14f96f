#include "platform/random.h"

#include <random>

#include "platform/engine.h"

namespace {
struct RandomStream {
  std::mt19937_64 numbers{12345};
};

std::mt19937_64& Numbers(Engine& engine) { return engine.Session<RandomStream>().numbers; }
}  // namespace

namespace Random {
void Seed(Engine& engine, std::uint64_t seed) { Numbers(engine).seed(seed); }

int Range(Engine& engine, int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(Numbers(engine));
}

float Range(Engine& engine, float min, float max) {
  if (max <= min) return min;
  // Draw on the closed interval: scale a 24-bit integer so both ends can come up.
  const std::uint64_t bits = Numbers(engine)() >> 40;
  return min + (max - min) * (static_cast<float>(bits) / static_cast<float>((1u << 24) - 1));
}

float Value(Engine& engine) { return Range(engine, 0.0f, 1.0f); }
}  // namespace Random
