/*
 * Turns raw bytes into the input of one part of the game and runs that part's real code on it.
 * Targets that need files first write them into a scratch folder that lasts for one input. Input
 * that the game refuses is a normal outcome; where a target's own expectation fails it calls
 * abort, which the fuzzer and the ordinary tests both see as a crash. ByName is how the callers
 * get from a target's name to its function.
 */
#include "fuzz/targets/fuzz_targets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_layers.h"
#include "app/options.h"
#include "flow/play_check.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage/settings_store.h"
#include "progression/profile.h"
#include "progression/profile_save_format.h"

namespace fs = std::filesystem;

namespace {
// A fresh folder for one input, removed after it.
class ScratchDir {
 public:
  // An unset or empty TMPDIR falls back to /tmp. The pattern has to be a writable string, because
  // mkdtemp puts the real name in place of the X letters.
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "railshot-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    _path = pattern;
  }
  // The error code form is used so that a failed removal is ignored instead of throwing out of a
  // destructor.
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  const fs::path& Path() const { return _path; }

 private:
  fs::path _path;
};


// Failures are passed over: if an input names a file "a" and then "a/b", the folder cannot be
// made, the stream does not open and the write does nothing.
void WriteFile(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A path from the input, kept inside the folder: plain names only, no "..", no absolute paths.
bool SafeRelative(std::string_view text, fs::path& out) {
  if (text.empty() || text.size() > 120) return false;
  const fs::path p(text);
  if (p.is_absolute() || p.has_root_name()) return false;
  // Walking a path with a trailing slash yields an empty last part, so "assets/" is refused while
  // "assets/x.json" passes. The result is set only when every part has passed.
  for (const fs::path& part : p)
    if (part == ".." || part == "." || part.empty()) return false;
  out = p;
  return true;
}

// What the game runs before it starts: every file and what play needs of them.
void CheckFolder(const fs::path& folder) {
  // Declared first so that it is destroyed last and also catches what the engine logs while
  // shutting down.
  LogCapture quiet;
  EngineSettings settings;
  settings.contentDir = folder;
  Engine engine(settings);
  RegisterGameLayers(engine);
  (void)PlayCheck::CheckContent(engine.GetResources());
}
}  // namespace

namespace FuzzTargets {
void ContentFolder(const std::uint8_t* data, std::size_t size) {
  ScratchDir dir;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  // The cap of 64 entries bounds the work of one input; an entry with a refused name counts too,
  // but writes nothing.
  for (int files = 0; at < input.size() && files < 64; ++files) {
    const std::size_t newline = input.find('\n', at);
    if (newline == std::string_view::npos) break;
    // For "a.json\n{}\0b.json\n[]" the newline is at 6 and the end at 9, so two bytes are written
    // and the next name starts at 10. The last file has no NUL and ends with the input at 19.
    const std::size_t end = std::min(input.find('\0', newline + 1), input.size());
    fs::path rel;
    if (SafeRelative(input.substr(at, newline - at), rel)) WriteFile(dir.Path() / rel, input.substr(newline + 1, end - newline - 1));
    at = end + 1;
  }
  CheckFolder(dir.Path());
}

void ContentFile(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses the kind, so there must be one. A byte of 4 gives 4 % 3 = 1, a
  // template; an input of one byte gives an empty file.
  if (size == 0) return;
  static const char* const KINDS[] = {"assets/Fuzzed.json", "templates/Fuzzed.json", "scenes/Fuzzed.json"};
  ScratchDir dir;
  WriteFile(dir.Path() / KINDS[data[0] % 3], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  CheckFolder(dir.Path());
}

// Inside this namespace the plain name is this function, so the game's type is written with
// leading colons.
void Profile(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  ::Profile read;
  std::string problem;
  if (!ProfileSaveFormat::Read(std::string_view(reinterpret_cast<const char*>(data), size), read, problem)) return;
  const std::string text = ProfileSaveFormat::Write(read);
  ::Profile again;
  if (!ProfileSaveFormat::Read(text, again, problem)) std::abort();
  // The two written texts are compared, not the text and the input, since an accepted input may be
  // laid out differently.
  if (ProfileSaveFormat::Write(again) != text) std::abort();
}

void SettingsStore(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  ScratchDir dir;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Without the mark the position is npos, and the substring below then takes the whole input as
  // the store's file.
  const std::size_t mark = input.find(JOURNAL_MARK);
  WriteFile(dir.Path() / ::SettingsStore::FILE_NAME, input.substr(0, mark));
  if (mark != std::string_view::npos)
    WriteFile(dir.Path() / (std::string(::SettingsStore::FILE_NAME) + "-wal"), input.substr(mark + JOURNAL_MARK.size()));
  // Declared after the folder, so the store is destroyed before its files are removed.
  std::unique_ptr<::SettingsStore> store = ::SettingsStore::OpenOrFallBack(dir.Path());
  if (!store || !store->IsPersistent()) std::abort();
  (void)store->GetString("Profile.save");
  // A file that opened may still refuse writes (a table of its own rules): logged, never a crash.
  store->SetString("Profile.save", "{\"Coins\":1}");
}

void CommandLine(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"railshot"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    // Each NUL ends a word, even an empty one: "a\0\0b" gives a, an empty word and b after the
    // program name.
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  // When the loop stops at 64 words the current word has just been cleared, so this never adds a
  // 65th.
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  // The pointers are taken only once the list has stopped growing, because growth would move the
  // strings. The closing null is not part of the count, as with the arguments of main.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  (void)ParseOptions(static_cast<int>(words.size()), argv.data());
}

Target ByName(std::string_view name) {
  if (name == "content_folder") return ContentFolder;
  if (name == "content_file") return ContentFile;
  if (name == "profile") return Profile;
  if (name == "settings_store") return SettingsStore;
  if (name == "command_line") return CommandLine;
  return nullptr;
}
}  // namespace FuzzTargets
