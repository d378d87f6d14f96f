#include "platform/render/image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool Image::WritePng(const std::filesystem::path& file) const {
  if (Empty()) return false;
  const int stride = width * 4;
  // A negative stride starting at the last row writes the picture top row first.
  const std::uint8_t* lastRow = rgba.data() + std::size_t(height - 1) * std::size_t(stride);
  return stbi_write_png(file.string().c_str(), width, height, 4, lastRow, -stride) != 0;
}
