/*
 * Finds a TrueType file by name, parses it into a shared FontFace and hands it to Font assets.
 * Both the reading of an asset's file field and the making of the default font go through
 * LoadFontFace, which searches the content's fonts folder before the system's. A failure leaves
 * the face null, and the caller reports the error text.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/font_face.h"
#include "platform/quoted.h"

namespace {
constexpr const char* DEFAULT_FONT = "DejaVuSans-Bold.ttf";

// The order is the precedence: a font in the content's folder hides a system font of the same
// name.
std::vector<std::filesystem::path> FontFolders(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> folders;
  folders.push_back(contentDir / "fonts");
  // Where Debian's font packages put their files (fonts-dejavu-core).
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  folders.emplace_back("/usr/share/fonts/truetype");
  return folders;
}
}  // namespace

std::shared_ptr<const FontFace> LoadFontFace(const std::filesystem::path& contentDir, const std::string& name, std::string& error) {
  // Only a plain file name: content names a font, never a place on the disk.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    error = "font file " + Quoted(name) + " must be a plain file name";
    return nullptr;
  }
  for (const std::filesystem::path& folder : FontFolders(contentDir)) {
    const std::filesystem::path file = folder / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    auto face = std::make_shared<FontFace>();
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data must not be
    // changed after stbtt_InitFont and must live as long as info.
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
      error = "font file " + file.string() + " is not a TrueType font";
      // The first file that opens decides: a bad one ends the search instead of falling through to
      // the later folders.
      return nullptr;
    }
    face->name = name;
    return face;
  }
  error = "font file " + Quoted(name) + " is not in the content's fonts folder nor in the system's fonts (package fonts-dejavu-core)";
  return nullptr;
}

void FieldTraits<FontFile>::Read(FontFile& f, const ContentValue& v, LoadContext& ctx) {
  if (!v.IsString()) {
    ctx.Error(std::string("expected a font file name, found ") + v.KindName());
    return;
  }
  f.name = v.AsString();
  std::string error;
  // On failure the name stays set while the face is null; Label then falls back to the default
  // font.
  f.face = LoadFontFace(ctx.ContentDir(), f.name, error);
  if (!f.face) ctx.Error(error);
}

namespace {
// The engine's font for labels that name none, read once.
struct DefaultFont {
  explicit DefaultFont(Engine& engine) {
    std::string error;
    std::shared_ptr<const FontFace> face = LoadFontFace(engine.GetResources().ContentDir(), DEFAULT_FONT, error);
    if (!face) {
      Log::Error(error);
      return;
    }
    const ObjectTables::Making making(engine.ObjectTable());
    font = std::make_unique<Font>();
    font->file = {DEFAULT_FONT, face};
  }
  std::unique_ptr<Font> font;
};
}  // namespace

// The font stays owned by DefaultFont. It is null when the file failed to load, and Label then
// draws nothing.
const Font* Font::Default(Engine& engine) { return engine.Session<DefaultFont>().font.get(); }
