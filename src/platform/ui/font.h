#pragma once
// Fonts for text labels: TrueType files from the system's font packages, rasterised at load by
// stb_truetype into the user interface's atlas at the pixel size they are shown at, so text is
// crisp at every window size. Content names a font as an asset:
//   {"type": "Font", "file": "DejaVuSans-Bold.ttf"}
// The file is looked up in the content's fonts/ folder, then in the system's font folders.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/asset.h"

struct FontFace;

// The font file of a Font asset, read (and checked) when the asset is loaded.
struct FontFile {
  std::string name;
  std::shared_ptr<const FontFace> face;
};

template <>
struct FieldTraits<FontFile> {
  static void Read(FontFile& f, const ContentValue& v, LoadContext& ctx);
};

class Engine;

class Font : public Asset {
  RS_REFLECT(Font, Asset)

 public:
  FontFile file;

  const FontFace* Face() const { return file.face.get(); }
  // The font labels use when they name none (DejaVu Sans Bold), or nullptr when it is missing.
  static const Font* Default(Engine& engine);

  static void Reflect(TypeBuilder<Font>& t) { t.Field("file", &Font::file); }
};

// Loads a font file; nullptr with `error` set when it is missing or not a font.
std::shared_ptr<const FontFace> LoadFontFace(const std::filesystem::path& contentDir, const std::string& name, std::string& error);
