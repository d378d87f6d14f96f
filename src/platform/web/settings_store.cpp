// The settings store of the browser build: the same keys, in the page's localStorage. Each value
// carries its kind ("i:" an integer, "s:" a string), so reading an integer key as a string (or the
// other way round) gives the default, as on the desktop. localStorage writes are synchronous: when
// a write returns the value is in the browser's storage, and a reload finds it.
#include <emscripten.h>
#include <stdlib.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/storage/settings_store.h"
#include "platform/web/page_notice.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* LOCAL_STORAGE = "localStorage";

// Every stored setting of this origin as one JSON object, or the browser's reason for refusing
// its storage as a string ("" when it works). Both are malloc'd.
EM_JS(char*, ReadStorage, (), {
  let text;
  try {
    const probe = "railshot.storage-check";
    localStorage.setItem(probe, "1");
    localStorage.removeItem(probe);
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      const value = localStorage.getItem(key);
      if (value.startsWith("i:") || value.startsWith("s:")) all[key] = value;
    }
    text = JSON.stringify(all);
  } catch (e) {
    text = JSON.stringify(String(e && e.name ? e.name + ": " + e.message : e));
  }
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// "" when stored, else the browser's reason (malloc'd).
EM_JS(char*, WriteStorage, (const char* key, const char* value), {
  let problem = "";
  try {
    if (value) localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    else localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
    problem = String(e && e.name ? e.name + ": " + e.message : e);
  }
  const size = lengthBytesUTF8(problem) + 1;
  const out = _malloc(size);
  stringToUTF8(problem, out, size);
  return out;
});

std::string Take(char* text) {
  std::string s(text);
  free(text);
  return s;
}
}  // namespace

SettingsStore::~SettingsStore() = default;

fs::path SettingsStore::DefaultDataDir() { return "/railshot"; }

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore(fs::path())); }

// The page has one store, whatever the folder: the browser keeps it per site.
std::unique_ptr<SettingsStore> SettingsStore::OpenFolder(const fs::path&, std::string& error) {
  const nlohmann::json stored = nlohmann::json::parse(Take(ReadStorage()), nullptr, false);
  if (stored.is_string()) {
    error = "the browser refuses its storage (" + stored.get<std::string>() + ")";
    return nullptr;
  }
  if (!stored.is_object()) {
    error = "the browser's storage cannot be read";
    return nullptr;
  }
  std::unique_ptr<SettingsStore> store(new SettingsStore(LOCAL_STORAGE));
  for (const auto& [key, value] : stored.items())
    if (value.is_string()) store->_values.emplace(key, value.get<std::string>());
  return store;
}

// The browser's storage is read and written together; there is no reading it alone.
std::unique_ptr<SettingsStore> SettingsStore::OpenFolderToRead(const fs::path& folder, std::string& error) {
  return OpenFolder(folder, error);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOrFallBack(const fs::path& folder) {
  std::string error;
  if (std::unique_ptr<SettingsStore> store = OpenFolder(folder, error)) return store;
  Log::Error("settings store: " + error);
  Log::Warning("The settings are kept in memory only: progress will not be kept after this run");
  PageNotice::Show("This browser does not let the game keep its progress: " + error +
                   ". You can play, but coins and levels are lost when the page closes.");
  return OpenInMemory();
}

const std::string* SettingsStore::Find(std::string_view key) const {
  const auto found = _values.find(key);
  return found == _values.end() ? nullptr : &found->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const std::string* tagged = Find(key);
  if (!tagged || tagged->rfind("i:", 0) != 0) return defaultValue;
  int value = defaultValue;
  const char* end = tagged->data() + tagged->size();
  if (std::from_chars(tagged->data() + 2, end, value).ptr != end) return defaultValue;
  return value;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* tagged = Find(key);
  if (!tagged || tagged->rfind("s:", 0) != 0) return std::string(defaultValue);
  return tagged->substr(2);
}

std::optional<std::string> SettingsStore::GetBytes(std::string_view key, std::string* kind) const {
  const std::string* tagged = Find(key);
  if (!tagged) return std::nullopt;
  if (kind) *kind = tagged->rfind("i:", 0) == 0 ? "integer" : "text";
  return tagged->substr(2);
}

// A failed write leaves the value as it was, so what is here is what the browser holds.
std::optional<std::string> SettingsStore::SavedBytes(std::string_view key, std::string* kind) const {
  return GetBytes(key, kind);
}

void SettingsStore::CopyValue(std::string_view from, std::string_view to) {
  if (const std::string* tagged = Find(from)) Write(to, *tagged);
}

void SettingsStore::SetInt(std::string_view key, int value) { Write(key, "i:" + std::to_string(value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Write(key, "s:" + std::string(value)); }

void SettingsStore::DeleteKey(std::string_view key) {
  const std::string name(key);
  ++_writes;
  if (IsPersistent()) {
    const std::string problem = Take(WriteStorage(name.c_str(), nullptr));
    if (!problem.empty()) {
      ++_failedWrites;
      Log::Error("settings store localStorage: cannot delete " + Quoted(name) + ": " + problem);
      return;
    }
  }
  _values.erase(name);
}

void SettingsStore::Write(std::string_view key, std::string tagged) {
  const std::string name(key);
  ++_writes;
  if (IsPersistent()) {
    const std::string problem = Take(WriteStorage(name.c_str(), tagged.c_str()));
    if (!problem.empty()) {
      ++_failedWrites;
      Log::Error("settings store localStorage: cannot write " + Quoted(name) + ": " + problem);
      return;
    }
  }
  _values.insert_or_assign(name, std::move(tagged));
}
