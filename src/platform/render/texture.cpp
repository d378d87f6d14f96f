#include "platform/render/texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/content/resources.h"

RS_REGISTER(Texture)
RS_REGISTER(RenderTexture)

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) { SetPixels(width, height, std::move(rgba)); }

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  _width = width;
  _height = height;
  _pixels = std::move(rgba);
  ++_version;
}

namespace {
std::unique_ptr<Object> LoadPng(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data) {
    error = std::string("not a readable PNG picture (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(data, data + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  return std::make_unique<Texture>(w, h, std::move(pixels));
}

const bool registered = (Resources::RegisterFileLoader(TypeOf<Texture>(), {".png"}, LoadPng), true);
}  // namespace
