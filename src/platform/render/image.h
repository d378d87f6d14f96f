#pragma once
// Pixels read back from a frame: RGBA bytes, rows from the bottom up, so At(x, y) uses screen
// coordinates with (0, 0) at the bottom left.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math.h"

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  Color At(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
  }
  // Writes a PNG (top row first, as viewers expect); false when the file cannot be written.
  bool WritePng(const std::filesystem::path& file) const;
};
