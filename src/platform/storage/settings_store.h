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
  // Opens (creating when missing) the store in `folder` for writing. On failure: nullptr, and
  // `error` says what went wrong, naming the file; the file is left as it was. One process at a
  // time holds the file.
  [[nodiscard]] static std::unique_ptr<SettingsStore> OpenFolder(const std::filesystem::path& folder, std::string& error);
  // Reads the store in `folder` without writing to it (a read-only disk, a file that may not be
  // written, a full disk): a copy in memory that takes writes for this run only, each counted in
  // FailedWrites. On failure: nullptr, and `error` says why, naming the file.
  [[nodiscard]] static std::unique_ptr<SettingsStore> OpenFolderToRead(const std::filesystem::path& folder, std::string& error);
  // OpenFolder, telling every kind of trouble apart:
  // - a file that is no settings store (too short, not a database, damaged, a database of another
  //   kind, a folder) is moved aside to settings.db.bad (.bad.2, ... never replacing one) and a new
  //   store is started;
  // - a journal (settings.db-wal) that belongs to another database is moved aside to
  //   settings.db-wal.bad and the store is opened without it;
  // - a store that can be read but not written (read-only, a full disk) is read (OpenFolderToRead);
  // each said once. When no store can be had at all: an in-memory store after logging the error and
  // one warning that progress will not be kept.
  static std::unique_ptr<SettingsStore> OpenOrFallBack(const std::filesystem::path& folder);

  // Whether writes reach a file: false in memory and for a store read without writing.
  bool IsPersistent() const { return !_file.empty() && !_readOnly; }
  // Read from a file that it does not write (OpenFolderToRead).
  bool IsReadOnly() const { return _readOnly; }
  // Why OpenOrFallBack reads the file without writing it, as said of the store: "is read-only",
  // "cannot be written: the disk is full", ...
  const std::string& NotWrittenBecause() const { return _notWrittenBecause; }
  // The database file; empty for an in-memory store.
  const std::filesystem::path& File() const { return _file; }

  bool HasKey(std::string_view key) const;
  // The value under key, or defaultValue when the key is missing or holds the other kind of value.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // A failed write is logged as an error naming the key; the store stays usable and keeps the value
  // it had.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // The value under key as it is stored, whatever its kind: the bytes of a text or a blob, the
  // decimal text of a number; nullopt when missing. `kind` (when given) gets "text", "blob",
  // "integer", "real" or "null".
  std::optional<std::string> GetBytes(std::string_view key, std::string* kind = nullptr) const;
  // GetBytes of what the file holds: for a store read without writing, the value it had when it was
  // read, whatever this run wrote since.
  std::optional<std::string> SavedBytes(std::string_view key, std::string* kind = nullptr) const;
  // Copies the value under `from` to `to` exactly, kind and bytes; nothing when `from` is missing.
  void CopyValue(std::string_view from, std::string_view to);
  // Writes and deletes since the store was opened, and those of them that did not reach the file (a
  // full disk, a vanished file, a store read without writing).
  std::uint64_t Writes() const { return _writes; }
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
  // What stands in the way of opening a file for writing, which decides what OpenOrFallBack does.
  enum class Failure { None, Damaged, ForeignJournal, Unwritable, Other };
  struct Saved {
    std::string kind, bytes;
  };
  SettingsStore(sqlite3* db, std::filesystem::path file);
  static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& folder, std::string& error, Failure& failure);
  static std::unique_ptr<SettingsStore> OpenToWrite(const std::filesystem::path& file, std::string& error, Failure& failure);
  static std::unique_ptr<SettingsStore> OpenToRead(const std::filesystem::path& file, std::string& error);
  // Checks that an opened database is a settings store (readable, of this layout); false with
  // `error` and `failure` set when it is not.
  static bool CheckStore(sqlite3* db, std::string& error, Failure& failure);
  bool Prepare(std::string& error);
  // Runs `statement` (already bound) in a transaction that also stamps the store's id, and resets
  // it; logs and counts a failure.
  void Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  // Binds key to the select and steps it; true when it found the row (left for the caller to read).
  bool FindRow(std::string_view key) const;
  std::optional<std::string> ReadBytes(std::string_view key, std::string* kind) const;

  sqlite3* _db;
  std::filesystem::path _file;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _copy = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _stamp = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;
  // A store read without writing: every value as the file held it.
  std::map<std::string, Saved, std::less<>> _saved;
#endif
  bool _readOnly = false;
  std::string _notWrittenBecause = "is read-only";
  std::uint64_t _writes = 0;
  std::uint64_t _failedWrites = 0;
};
