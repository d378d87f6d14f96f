#pragma once
// The bodies of the fuzz targets: each takes one input of any bytes and must neither crash, hang
// nor leak on it. libFuzzer drives them (`./dev fuzz`); the ordinary tests run every saved input
// (the seed corpus and the regression cases) through them too.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace FuzzTargets {
// A whole content folder from one input: files separated as "path\n<bytes>\0path\n<bytes>\0...".
// Checks it as the game does before it starts.
void ContentFolder(const std::uint8_t* data, std::size_t size);
// One content file: the first byte picks its kind (asset, template or scene), the rest is the file.
void ContentFile(const std::uint8_t* data, std::size_t size);
// A saved profile: read it; what was read must write, read back and write again to the same text.
void Profile(const std::uint8_t* data, std::size_t size);
// The settings store opened on a file holding the input (and, after JOURNAL_MARK, a journal beside
// it): it must open (a new store after keeping a damaged one or a stranger's journal aside) and
// then keep what is written to it.
inline constexpr std::string_view JOURNAL_MARK = "\n--settings.db-wal--\n";
void SettingsStore(const std::uint8_t* data, std::size_t size);
// The command line: the input's NUL-separated words as arguments.
void CommandLine(const std::uint8_t* data, std::size_t size);

// The target of a name ("content_folder", "content_file", "profile", "settings_store",
// "command_line"), or nullptr.
using Target = void (*)(const std::uint8_t*, std::size_t);
Target ByName(std::string_view name);
}  // namespace FuzzTargets
