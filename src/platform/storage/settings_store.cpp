/*
 * Keeps settings as key and value rows of one SQLite table, read and written through four
 * statements that are prepared once and reused. OpenFile checks the path, then Open checks the
 * content before SETUP changes anything, and Prepare compiles the statements last. The Failure
 * value handed back tells OpenOrFallBack whether to move the file aside or leave it and work in
 * memory. The getters share _select and must reset it when done; writes end in Run, which logs and
 * counts a failure but does not report it to the caller.
 */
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

// Resets the shared select on each way out of a getter. Left on a row, it would keep its read open
// and refuse the next key with SQLITE_MISUSE.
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
  // Statements go first, because sqlite3_close refuses a connection that still has unfinalized
  // ones.
  sqlite3_finalize(_select);
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  sqlite3_finalize(_copy);
  sqlite3_close(_db);
}

fs::path SettingsStore::DefaultDataDir() {
  // A variable set to empty text counts as unset. With neither usable, the empty path makes
  // OpenFile report an error.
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
  Failure failure = Failure::None;
  return OpenFile(folder, error, failure);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const fs::path& folder, std::string& error, Failure& failure) {
  // Stands for the early returns that set nothing else; Open sets it anew.
  failure = Failure::Other;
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
  // SQLite would only say that it cannot open a folder, which counts as Other. Damaged lets
  // OpenOrFallBack move it out of the way.
  if (fs::is_directory(file, ec)) {
    failure = Failure::Damaged;
    error = file.string() + ": is a folder, not a settings database";
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<SettingsStore> store = Open(file.string(), file, problem, &failure);
  if (!store) error = file.string() + ": " + problem;
  return store;
}

namespace {
// Moves a damaged store (with its journal files) to the first free settings.db.bad, .bad.2, ...;
// the name it got, or empty when it could not be moved.
fs::path KeepAside(const fs::path& file) {
  std::error_code ec;
  fs::path aside = file.string() + ".bad";
  // symlink_status does not follow links, so a dangling link also counts as taken. With .bad and
  // .bad.2 present, two passes end at .bad.3.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = file.string() + ".bad." + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  // SQLite finds journals by the database's name, so they take the new name too; the -wal file may
  // hold commits that the main file lacks.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, aside.string() + suffix, ec);
  }
  return aside;
}
}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::OpenOrFallBack(const fs::path& folder) {
  std::string error;
  Failure failure = Failure::None;
  if (std::unique_ptr<SettingsStore> store = OpenFile(folder, error, failure)) return store;
  // A file that is merely locked or cannot be opened may be intact, so it stays in place and this
  // run uses memory.
  if (failure == Failure::Damaged) {
    const fs::path file = folder / FILE_NAME;
    const fs::path aside = KeepAside(file);
    if (!aside.empty()) {
      // A separate string, so that the first reason is still there for either message.
      std::string again;
      if (std::unique_ptr<SettingsStore> store = OpenFolder(folder, again)) {
        Log::Error("settings store: " + error + "; it is kept as " + aside.filename().string() + " and a new store is started");
        return store;
      }
      error += "; kept as " + aside.filename().string() + ", but a new store cannot be started either: " + again;
    }
  }
  Log::Error("settings store: " + error);
  Log::Warning("The settings are kept in memory only: progress will not be kept after this run");
  return OpenInMemory();
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& target, fs::path file, std::string& error, Failure* failure) {
  Failure ignored = Failure::None;
  Failure& why = failure ? *failure : ignored;
  why = Failure::Other;
  sqlite3* db = nullptr;
  // SQLite reads the content only at the first query, so a file of another kind passes here and
  // fails the check below. NOMUTEX drops the connection's own locking: two threads must not use a
  // store at once.
  const int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The store owns the handle from here, so each early return closes it, before OpenOrFallBack
  // renames the file.
  std::unique_ptr<SettingsStore> store(new SettingsStore(db, std::move(file)));
  if (rc != SQLITE_OK) {
    error = std::string("cannot be opened: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  // Takes primary codes only. Extended codes are on, so callers mask first: SQLITE_CORRUPT_INDEX
  // is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
  const auto damaged = [&](int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT; };
  // Checked before anything is written to it, so that a file that is no store is left as it was:
  // a page overwritten or a file cut short shows here, and so does a table of another layout.
  std::string check;
  // The check gives a single "ok" row, or a row for each problem, which the callback joins with ";
  // ". A new, empty file gives "ok".
  const int checked = sqlite3_exec(
      db, "PRAGMA quick_check;",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (values[0] && std::string_view(values[0]) != "ok") text += (text.empty() ? "" : "; ") + std::string(values[0]);
        return 0;
      },
      &check, nullptr);
  if (checked != SQLITE_OK || !check.empty()) {
    const int code = sqlite3_errcode(db) & 0xff;
    // The code means something only if the query itself failed; listed problems go to the last
    // message, cut to 200 characters. Busy and locked leave `why` at Other, so a file in use is
    // not moved.
    if (checked != SQLITE_OK && code == SQLITE_NOTADB) error = std::string("is not a settings database (") + sqlite3_errmsg(db) + ")";
    else if (checked != SQLITE_OK && (code == SQLITE_BUSY || code == SQLITE_LOCKED)) error = std::string("is in use by another process (") + sqlite3_errmsg(db) + ")";
    else error = "is damaged (" + (check.empty() ? std::string(sqlite3_errmsg(db)) : check.substr(0, 200)) + ")";
    // A schema that cannot be read at all (a format number from the future) is a plain error.
    if (checked == SQLITE_OK || damaged(code) || code == SQLITE_ERROR) why = Failure::Damaged;
    return nullptr;
  }
  bool hasTable = false;
  sqlite3_exec(
      db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings';",
      [](void* found, int, char**, char**) {
        *static_cast<bool*>(found) = true;
        return 0;
      },
      &hasTable, nullptr);
  // Compiling the query is the whole test: it fails if either column is missing, and LIMIT 0 reads
  // no rows. A missing table is fine, since SETUP creates it.
  if (hasTable) {
    sqlite3_stmt* probe = nullptr;
    const int prepared = sqlite3_prepare_v2(db, "SELECT key, value FROM settings LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (prepared != SQLITE_OK) {
      error = std::string("has an unexpected layout (") + sqlite3_errmsg(db) + ")";
      why = Failure::Damaged;
      return nullptr;
    }
  }
  // Stops at the first statement that fails. The empty exclusive transaction at the end makes a
  // clash with another process show now rather than at the first save.
  if (sqlite3_exec(db, SETUP, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(db) & 0xff;
    error = sqlite3_errmsg(db);
    if (code == SQLITE_NOTADB) error = "is not a settings database (" + error + ")";
    else if (code == SQLITE_BUSY || code == SQLITE_LOCKED) error = "is in use by another process (" + error + ")";
    else error = "cannot be used (" + error + ")";
    // A full disk, for one, stays Other, and the file is left alone.
    if (damaged(code)) why = Failure::Damaged;
    return nullptr;
  }
  // Has to follow SETUP, as the statements cannot compile without the table.
  if (!store->Prepare(error)) {
    why = Failure::Damaged;
    return nullptr;
  }
  why = Failure::None;
  return store;
}

bool SettingsStore::Prepare(std::string& error) {
  const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
    error = std::string("has an unexpected layout (") + sqlite3_errmsg(_db) + ")";
    return false;
  };
  // Stops at the first failure, keeping its message; the destructor finalizes those already made.
  // Replacing a row relies on `key` being unique.
  return prepare("SELECT value FROM settings WHERE key = ?1", &_select) &&
         prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &_upsert) &&
         prepare("DELETE FROM settings WHERE key = ?1", &_delete) &&
         prepare("INSERT OR REPLACE INTO settings (key, value) SELECT ?2, value FROM settings WHERE key = ?1", &_copy);
}

// Leaves _select on the row for the caller to read, so the caller needs a SelectReset in place
// first. An error while stepping counts as not found.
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
  // SETUP gives the value column no type, so SQLite stores what was bound: after SetString with
  // "5", this returns the default, not 5.
  if (!FindRow(key) || sqlite3_column_type(_select, 0) != SQLITE_INTEGER) return defaultValue;
  return sqlite3_column_int(_select, 0);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  SelectReset reset(_select);
  if (!FindRow(key) || sqlite3_column_type(_select, 0) != SQLITE_TEXT) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
  // The byte count keeps embedded zeros, and the copy is made before `reset` invalidates the
  // pointer.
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
  // Deleting an absent key also ends in SQLITE_DONE, so it is no failure.
  BindKey(_delete, key);
  Run(_delete, "delete", key);
}

std::optional<std::string> SettingsStore::GetBytes(std::string_view key, std::string* kind) const {
  SelectReset reset(_select);
  if (!FindRow(key)) return std::nullopt;
  // Asked before the value is read, because reading a number as text may convert it and leave the
  // type undefined.
  const int type = sqlite3_column_type(_select, 0);
  if (kind)
    *kind = type == SQLITE_TEXT      ? "text"
            : type == SQLITE_BLOB    ? "blob"
            : type == SQLITE_INTEGER ? "integer"
            : type == SQLITE_FLOAT   ? "real"
                                     : "null";
  // Blobs as they are; numbers through SQLite's own text form.
  const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(_select, 0) : sqlite3_column_text(_select, 0);
  // Asked after the read, so it measures the converted form: integer 42 gives 2 bytes.
  const int size = sqlite3_column_bytes(_select, 0);
  // SQLite returns null for an empty blob; the result is then an empty string, distinct from the
  // nullopt of a missing key.
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

// The value is copied inside SQLite and keeps its type. A missing source selects no row, so
// nothing is written and `to` keeps its value.
void SettingsStore::CopyValue(std::string_view from, std::string_view to) {
  BindKey(_copy, from);
  sqlite3_bind_text(_copy, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
  Run(_copy, "copy to", to);
}

void SettingsStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(statement);
  // Copied at once, as later SQLite calls may overwrite the message.
  const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(_db);
  // Done after failures too: the next bind needs a reset statement, and bindings would otherwise
  // outlive the reset.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return;
  ++_failedWrites;
  Log::Error("settings store " + (IsPersistent() ? _file.string() : std::string("(in memory)")) + ": cannot " +
             std::string(what) + " \"" + std::string(key) + "\": " + message);
}
