#pragma once
// Animation parameters can be addressed by name or by this identifier of the name.
#include <cstdint>
#include <string_view>

namespace AnimationParameters {
constexpr int StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}
}  // namespace AnimationParameters
