#include "platform/storage/settings_store.h"

#include <sqlite3.h>

#include <cstdlib>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {
// Exclusive locking holds the file for this process, so a second copy of the game cannot write
// the same profile behind our back; with it the journal index lives in memory, not in a -shm file.
constexpr const char* SETUP =
    "PRAGMA locking_mode=EXCLUSIVE;"
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
    "BEGIN EXCLUSIVE; COMMIT;";

class SelectReset {
 public:
  explicit SelectReset(sqlite3_stmt* s) : _s(s) {}
  ~SelectReset() {
    sqlite3_reset(_s);
    sqlite3_clear_bindings(_s);
  }

 private:
  sqlite3_stmt* _s;
};

void BindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

SettingsStore::SettingsStore(sqlite3* db, fs::path file) : _db(db), _file(std::move(file)) {}

SettingsStore::~SettingsStore() {
  sqlite3_finalize(_select);
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  sqlite3_close(_db);
}

fs::path SettingsStore::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "railshot";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "railshot";
  return {};
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  std::string error;
  std::unique_ptr<SettingsStore> store = Open(":memory:", {}, error);
  if (!store) Log::Error("in-memory settings store: " + error);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFolder(const fs::path& folder, std::string& error) {
  if (folder.empty()) {
    error = "no data folder (neither XDG_DATA_HOME nor HOME is set)";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot create the data folder: " + ec.message();
    return nullptr;
  }
  const fs::path file = folder / FILE_NAME;
  std::string problem;
  std::unique_ptr<SettingsStore> store = Open(file.string(), file, problem);
  if (!store) error = file.string() + ": " + problem;
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOrFallBack(const fs::path& folder) {
  std::string error;
  if (std::unique_ptr<SettingsStore> store = OpenFolder(folder, error)) return store;
  Log::Error("settings store: " + error);
  Log::Warning("The settings are kept in memory only: progress will not be kept after this run");
  return OpenInMemory();
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& target, fs::path file, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<SettingsStore> store(new SettingsStore(db, std::move(file)));
  if (rc != SQLITE_OK) {
    error = std::string("cannot be opened: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  if (sqlite3_exec(db, SETUP, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(db);
    error = sqlite3_errmsg(db);
    if (code == SQLITE_NOTADB) error = "is not a settings database (" + error + ")";
    else if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) error = "is in use by another process (" + error + ")";
    else error = "cannot be used (" + error + ")";
    return nullptr;
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

bool SettingsStore::Prepare(std::string& error) {
  const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
    error = std::string("has an unexpected layout (") + sqlite3_errmsg(_db) + ")";
    return false;
  };
  return prepare("SELECT value FROM settings WHERE key = ?1", &_select) &&
         prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &_upsert) &&
         prepare("DELETE FROM settings WHERE key = ?1", &_delete);
}

bool SettingsStore::FindRow(std::string_view key) const {
  BindKey(_select, key);
  return sqlite3_step(_select) == SQLITE_ROW;
}

bool SettingsStore::HasKey(std::string_view key) const {
  SelectReset reset(_select);
  return FindRow(key);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  SelectReset reset(_select);
  if (!FindRow(key) || sqlite3_column_type(_select, 0) != SQLITE_INTEGER) return defaultValue;
  return sqlite3_column_int(_select, 0);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  SelectReset reset(_select);
  if (!FindRow(key) || sqlite3_column_type(_select, 0) != SQLITE_TEXT) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_select, 0)));
}

void SettingsStore::SetInt(std::string_view key, int value) {
  BindKey(_upsert, key);
  sqlite3_bind_int(_upsert, 2, value);
  Run(_upsert, "write", key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  BindKey(_upsert, key);
  sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Run(_upsert, "write", key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  BindKey(_delete, key);
  Run(_delete, "delete", key);
}

void SettingsStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(statement);
  const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(_db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return;
  Log::Error("settings store " + (IsPersistent() ? _file.string() : std::string("(in memory)")) + ": cannot " +
             std::string(what) + " \"" + std::string(key) + "\": " + message);
}
