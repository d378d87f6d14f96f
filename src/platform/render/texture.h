#pragma once
// A picture: RGBA pixels, rows from the bottom up as the GPU reads them. PNG files in content load
// as textures by name: loading reads the file's header, the pixels are decoded when first asked
// for (a picture that is never drawn, as in a headless run, is never decoded). A render texture is
// a picture that a camera draws into.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/asset.h"

class Resources;

class Texture : public Asset {
  RS_REFLECT(Texture, Asset)

 public:
  Texture() = default;
  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<std::uint8_t>& Pixels() const;
  // `decode` gives the Width() x Height() pixels when they are first asked for, or nothing after
  // logging why (the picture is then transparent, at its size).
  using Decoder = std::function<std::vector<std::uint8_t>()>;
  void DecodeLater(int width, int height, Decoder decode);
  bool Decoded() const { return !_decode; }
  // Bumped whenever the pixels change, so the GPU copy is refreshed.
  std::uint32_t Version() const { return _version; }
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

 protected:
  int _width = 0;
  int _height = 0;

 private:
  mutable std::vector<std::uint8_t> _pixels;
  mutable Decoder _decode;
  std::uint32_t _version = 0;
};

// Content may declare one as an asset: {"type": "RenderTexture", "width": 256, "height": 256}.
class RenderTexture : public Texture {
  RS_REFLECT(RenderTexture, Texture)

 public:
  RenderTexture() = default;
  RenderTexture(int width, int height) { _width = width, _height = height; }

  static void Reflect(TypeBuilder<RenderTexture>& t) {
    t.Field("width", &RenderTexture::_width).Field("height", &RenderTexture::_height);
  }
};

// PNG files in content as pictures by name.
void RegisterPictureFiles(Resources& resources);
