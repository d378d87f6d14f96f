/*
 * Holds a picture's pixels and puts off decoding a PNG until they are read. LoadPng takes only the
 * size from the file and hands DecodePng to DecodeLater as a stored call; the first Pixels() runs
 * it and keeps the result. SetPixels drops a pending decode, so the newer pixels win.
 */
#include "platform/render/texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <utility>

#include "platform/content/resources.h"
#include "platform/log.h"

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) { SetPixels(width, height, std::move(rgba)); }

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  _width = width;
  _height = height;
  _pixels = std::move(rgba);
  _decode = nullptr;
  ++_version;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
  if (_decode) {
    // The decoder is taken out first, so it runs once even when it fails. Its empty result is then
    // grown with zeros to full size: a 2 x 3 picture gives 24 zero bytes, which is transparent.
    const Decoder decode = std::exchange(_decode, nullptr);
    _pixels = decode();
    _pixels.resize(std::size_t(_width) * std::size_t(_height) * 4);
  }
  return _pixels;
}

void Texture::DecodeLater(int width, int height, Decoder decode) {
  _width = width;
  _height = height;
  _pixels.clear();
  _decode = std::move(decode);
  ++_version;
}

namespace {
std::vector<std::uint8_t> DecodePng(const std::filesystem::path& file, int width, int height) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  // Asking for 4 channels gives RGBA whatever the file holds, so the size below never depends on
  // n.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data || w != width || h != height) {
    Log::Error(file.string() + ": the picture cannot be decoded (" + (data ? "its size changed" : stbi_failure_reason()) +
               "); it stays transparent");
    stbi_image_free(data);
    return {};
  }
  std::vector<std::uint8_t> pixels(data, data + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  return pixels;
}

std::unique_ptr<Object> LoadPng(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(file.string().c_str(), &w, &h, &n)) {
    error = std::string("not a readable PNG picture (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto texture = std::make_unique<Texture>();
  texture->DecodeLater(w, h, [file, w, h] { return DecodePng(file, w, h); });
  return texture;
}
}  // namespace

void RegisterPictureFiles(Resources& resources) { resources.RegisterFileLoader(TypeOf<Texture>(), {".png"}, LoadPng); }
