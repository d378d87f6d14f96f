#pragma once
// The settings store: integers and strings under text keys, kept in a SQLite database. Every write
// is one committed transaction in a durable journal, so a write that returned survives a crash of
// the process or the machine. The same code runs on an in-memory database for tests and as the
// fallback when the file cannot be used. In the browser build the same keys live in the page's
// localStorage instead (web/settings_store.cpp), written through at once, so a write that returned
// survives a reload.
#include <filesystem>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SettingsStore {
 public:
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The file of the store inside a data folder.
  static constexpr const char* FILE_NAME = "settings.db";
  // $XDG_DATA_HOME/railshot, else ~/.local/share/railshot; empty when neither can be found.
  static std::filesystem::path DefaultDataDir();

  static std::unique_ptr<SettingsStore> OpenInMemory();
  // Opens (creating when missing) the store in `folder`. On failure: nullptr, and `error` says what
  // went wrong, naming the file; the file is left as it was. One process at a time holds the file.
  [[nodiscard]] static std::unique_ptr<SettingsStore> OpenFolder(const std::filesystem::path& folder, std::string& error);
  // OpenFolder. A file that is there but is no settings store (not a database, damaged, another
  // layout, a folder) is moved aside to settings.db.bad (.bad.2, ... never replacing one) and a new
  // store is started, saying so once. When no store can be had in the folder at all: an in-memory
  // store after logging the error and one warning that progress will not be kept.
  static std::unique_ptr<SettingsStore> OpenOrFallBack(const std::filesystem::path& folder);

  // False for an in-memory store.
  bool IsPersistent() const { return !_file.empty(); }
  // The database file; empty for an in-memory store.
  const std::filesystem::path& File() const { return _file; }

  bool HasKey(std::string_view key) const;
  // The value under key, or defaultValue when the key is missing or holds the other kind of value.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // A failed write is logged as an error naming the key; the store stays usable.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // The value under key as it is stored, whatever its kind: the bytes of a text or a blob, the
  // decimal text of a number; nullopt when missing. `kind` (when given) gets "text", "blob",
  // "integer", "real" or "null".
  std::optional<std::string> GetBytes(std::string_view key, std::string* kind = nullptr) const;
  // Copies the value under `from` to `to` exactly, kind and bytes; nothing when `from` is missing.
  void CopyValue(std::string_view from, std::string_view to);
  // Writes and deletes that failed since the store was opened (a full disk, a vanished file).
  std::uint64_t FailedWrites() const { return _failedWrites; }

 private:
#ifdef __EMSCRIPTEN__
  explicit SettingsStore(std::filesystem::path file) : _file(std::move(file)) {}
  // Stores `tagged` (the value with its kind) under key, in the browser's storage when persistent.
  void Write(std::string_view key, std::string tagged);
  const std::string* Find(std::string_view key) const;

  std::filesystem::path _file;  // "localStorage"; empty in memory
  std::map<std::string, std::string, std::less<>> _values;
#else
  enum class Failure { None, Damaged, Other };
  SettingsStore(sqlite3* db, std::filesystem::path file);
  static std::unique_ptr<SettingsStore> Open(const std::string& target, std::filesystem::path file, std::string& error,
                                             Failure* failure = nullptr);
  static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& folder, std::string& error, Failure& failure);
  bool Prepare(std::string& error);
  // Steps `statement` (already bound) to the end and resets it, logging a failure.
  void Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  // Binds key to the select and steps it; true when it found the row (left for the caller to read).
  bool FindRow(std::string_view key) const;

  sqlite3* _db;
  std::filesystem::path _file;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _copy = nullptr;
#endif
  std::uint64_t _failedWrites = 0;
};
