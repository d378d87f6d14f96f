#include "platform/storage/settings_store.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "platform/log.h"
#include "platform/quoted.h"

namespace fs = std::filesystem;

namespace {
// Marks a database as a settings store of this game (SQLite's application id, "RSH1").
constexpr std::uint32_t APPLICATION_ID = 0x52534831;

// Exclusive locking holds the file for this process, so a second copy of the game cannot write
// the same profile behind our back; with it the journal index lives in memory, not in a -shm file.
// It is set before anything is read, so that reading writes nothing.
constexpr const char* LOCKING = "PRAGMA locking_mode=EXCLUSIVE;";
// The journal stays small on a small disk: a checkpoint every few saves moves it into the database,
// and the file is cut back to a few pages after each.
constexpr const char* SETUP =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "PRAGMA wal_autocheckpoint=8;"
    "PRAGMA journal_size_limit=32768;"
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

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

std::string Bytes(std::uintmax_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string Hex32(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", v);
  return text;
}

// What the database file says of itself before SQLite reads it.
struct FileHead {
  bool exists = false;
  std::uintmax_t size = 0;
  std::uint32_t storeId = 0;        // the id every commit stamps (SQLite's user version)
  std::uint32_t applicationId = 0;  // APPLICATION_ID for a store of this game
};

// The head of `file`; false with `error` when the file cannot be a database at all.
bool ReadHead(const fs::path& file, FileHead& head, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) return true;
  head.exists = true;
  if (fs::is_directory(status)) {
    error = "is a folder, not a settings database";
    return false;
  }
  head.size = fs::file_size(file, ec);
  if (ec || head.size == 0) return true;  // an empty file is a store not yet written
  std::array<unsigned char, 100> bytes{};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  const std::size_t got = static_cast<std::size_t>(in.gcount());
  static constexpr char MAGIC[] = "SQLite format 3";  // with its NUL, the first 16 bytes
  if (got < sizeof MAGIC || std::string_view(reinterpret_cast<const char*>(bytes.data()), sizeof MAGIC) !=
                                std::string_view(MAGIC, sizeof MAGIC)) {
    error = "is not a settings database (" + Bytes(head.size) + ", without the header of an SQLite database)";
    return false;
  }
  const std::uint32_t pageSize = (bytes[16] << 8 | bytes[17]) == 1 ? 65536u : std::uint32_t(bytes[16] << 8 | bytes[17]);
  if (got < bytes.size() || head.size < pageSize) {
    error = "is cut short (" + Bytes(head.size) + ", less than its first page of " + Bytes(pageSize) + ")";
    return false;
  }
  head.storeId = BigEndian32(&bytes[60]);
  head.applicationId = BigEndian32(&bytes[68]);
  if (head.applicationId != 0 && head.applicationId != APPLICATION_ID) {
    error = "is a database of another program (application id " + Hex32(head.applicationId) + ")";
    return false;
  }
  return true;
}

// A value of the first column of the first row of `sql`, or fallback.
std::int64_t Single(sqlite3* db, const char* sql, std::int64_t fallback = 0) {
  sqlite3_stmt* s = nullptr;
  std::int64_t value = fallback;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return value;
}

bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT; }
// Troubles of the disk, not of the file: it can still be read.
bool IsUnwritable(int code) {
  return code == SQLITE_READONLY || code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN ||
         code == SQLITE_PERM;
}
std::string Unwritable(int code, const char* message) {
  if (code == SQLITE_FULL) return "cannot be written: the disk is full";
  if (code == SQLITE_READONLY) return "is read-only";
  return std::string("cannot be written (") + message + ")";
}

// A file name as an SQLite URI path.
std::string UriPath(const fs::path& file) {
  std::string uri;
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// A new store's id: any nonzero number that another store is unlikely to have.
std::uint32_t NewStoreId() {
  std::random_device device;
  std::uint32_t id = 0;
  while (id == 0) id = device() & 0x7fffffff;
  return id;
}
}  // namespace

SettingsStore::SettingsStore(sqlite3* db, fs::path file) : _db(db), _file(std::move(file)) {}

SettingsStore::~SettingsStore() {
  for (sqlite3_stmt* s : {_select, _upsert, _delete, _copy, _begin, _stamp, _commit, _rollback}) sqlite3_finalize(s);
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
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<SettingsStore> store(new SettingsStore(db, {}));
  std::string error = rc == SQLITE_OK ? "" : sqlite3_errstr(rc);
  if (rc == SQLITE_OK && sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);", nullptr,
                                      nullptr, nullptr) != SQLITE_OK)
    error = sqlite3_errmsg(db);
  if (error.empty() && !store->Prepare(error)) error = "cannot be prepared: " + error;
  if (error.empty()) return store;
  Log::Error("in-memory settings store: " + error);
  return nullptr;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFolder(const fs::path& folder, std::string& error) {
  Failure failure = Failure::None;
  return OpenFile(folder, error, failure);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const fs::path& folder, std::string& error, Failure& failure) {
  failure = Failure::Other;
  if (folder.empty()) {
    error = "no data folder (neither XDG_DATA_HOME nor HOME is set)";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / FILE_NAME;
  if (ec) {
    // A folder that exists but cannot be written in (a read-only disk) may still hold a store.
    failure = fs::exists(file, ec) ? Failure::Unwritable : Failure::Other;
    error = folder.string() + ": cannot create the data folder: " + ec.message();
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<SettingsStore> store = OpenToWrite(file, problem, failure);
  if (!store) error = file.string() + ": " + problem;
  return store;
}

bool SettingsStore::CheckStore(sqlite3* db, std::string& error, Failure& failure) {
  failure = Failure::Damaged;
  // A page overwritten or a file cut short shows here.
  std::string check;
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
    if (checked != SQLITE_OK && code == SQLITE_NOTADB) {
      error = std::string("is not a settings database (") + sqlite3_errmsg(db) + ")";
    } else if (checked != SQLITE_OK && (code == SQLITE_BUSY || code == SQLITE_LOCKED)) {
      error = std::string("is in use by another process (") + sqlite3_errmsg(db) + ")";
      failure = Failure::Other;
    } else if (checked != SQLITE_OK && IsUnwritable(code)) {
      error = Unwritable(code, sqlite3_errmsg(db));
      failure = Failure::Unwritable;
    } else {
      error = "is damaged (" + (check.empty() ? std::string(sqlite3_errmsg(db)) : OneLine(check, 200)) + ")";
      // A schema that cannot be read at all (a format number from the future) is damage too.
      if (checked != SQLITE_OK && !IsDamage(code) && code != SQLITE_ERROR) failure = Failure::Other;
    }
    return false;
  }
  // A database of another kind: tables, but none of ours. One without any table is a new store.
  std::vector<std::string> tables;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;",
      [](void* out, int, char** values, char**) {
        if (values[0]) static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &tables, nullptr);
  bool hasSettings = false;
  std::string names;
  for (const std::string& t : tables) {
    hasSettings |= t == "settings";
    names += (names.empty() ? "" : ", ") + Quoted(t, 40);
  }
  if (!tables.empty() && !hasSettings) {
    error = "is a database of another kind (its tables: " + OneLine(names, 200) + "; no settings table)";
    return false;
  }
  const auto applicationId = static_cast<std::uint32_t>(Single(db, "PRAGMA application_id;"));
  if (applicationId != 0 && applicationId != APPLICATION_ID) {
    error = "is a database of another program (application id " + Hex32(applicationId) + ")";
    return false;
  }
  if (hasSettings) {
    sqlite3_stmt* probe = nullptr;
    const int prepared = sqlite3_prepare_v2(db, "SELECT key, value FROM settings LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (prepared != SQLITE_OK) {
      error = std::string("has an unexpected layout (") + sqlite3_errmsg(db) + ")";
      return false;
    }
  }
  failure = Failure::None;
  return true;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenToWrite(const fs::path& file, std::string& error, Failure& failure) {
  failure = Failure::Other;
  FileHead head;
  if (!ReadHead(file, head, error)) {
    failure = Failure::Damaged;
    return nullptr;
  }
  std::error_code ec;
  const fs::path journal = file.string() + "-wal";
  const bool hadJournal = fs::exists(journal, ec);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<SettingsStore> store(new SettingsStore(db, file));
  if (rc != SQLITE_OK) {
    error = std::string("cannot be opened: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (head.exists && IsUnwritable(rc & 0xff)) failure = Failure::Unwritable;
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  // Until the store is known to be this one, closing it must write nothing into the file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_exec(db, LOCKING, nullptr, nullptr, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = "is read-only";
    failure = Failure::Unwritable;
    return nullptr;
  }
  if (!CheckStore(db, error, failure)) return nullptr;
  // Every commit stamps the store's id on the database's first page, so a journal replayed over a
  // store that has its id must carry the same one; a journal of another database does not.
  if (hadJournal && head.storeId != 0) {
    const auto replayed = static_cast<std::uint32_t>(Single(db, "PRAGMA user_version;"));
    if (replayed != head.storeId) {
      error = "its journal " + journal.filename().string() + " belongs to another database (store id " + Hex32(replayed) +
              ", not " + Hex32(head.storeId) + ")";
      failure = Failure::ForeignJournal;
      return nullptr;
    }
  }
  if (sqlite3_exec(db, SETUP, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(db) & 0xff;
    const std::string message = sqlite3_errmsg(db);
    if (IsDamage(code)) {
      error = "is not a settings database (" + message + ")";
      failure = Failure::Damaged;
    } else if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
      error = "is in use by another process (" + message + ")";
    } else if (IsUnwritable(code)) {
      error = Unwritable(code, message.c_str());
      failure = head.exists && head.size > 0 ? Failure::Unwritable : Failure::Other;
    } else {
      error = "cannot be used (" + message + ")";
    }
    return nullptr;
  }
  std::uint32_t id = static_cast<std::uint32_t>(Single(db, "PRAGMA user_version;"));
  if (id == 0) {
    // A new store (or one of an older game): its id and kind go into the file itself at once. On a
    // full disk this fails, and the store works on without them.
    id = NewStoreId();
    const std::string stamp = "PRAGMA application_id=" + std::to_string(APPLICATION_ID) + "; PRAGMA user_version=" +
                              std::to_string(id) + "; PRAGMA wal_checkpoint(TRUNCATE);";
    sqlite3_exec(db, stamp.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  const std::string stamp = "PRAGMA user_version=" + std::to_string(id);
  if (!store->Prepare(error) ||
      sqlite3_prepare_v3(db, stamp.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &store->_stamp, nullptr) != SQLITE_OK) {
    if (error.empty()) error = std::string("has an unexpected layout (") + sqlite3_errmsg(db) + ")";
    failure = Failure::Damaged;
    return nullptr;
  }
  failure = Failure::None;
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFolderToRead(const fs::path& folder, std::string& error) {
  const fs::path file = folder / FILE_NAME;
  std::unique_ptr<SettingsStore> store = OpenToRead(file, error);
  if (!store) error = file.string() + ": " + error;
  return store;
}

namespace {
// A copy of the store and its journal in a temporary folder of its own, removed with the object:
// SQLite replays a journal only where it may write, and the store itself must not be written.
class ReadingCopy {
 public:
  ReadingCopy(const fs::path& file, const fs::path& journal) {
    std::string pattern = (fs::temp_directory_path() / "railshot-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    _folder = pattern;
    std::error_code ec;
    fs::copy_file(file, File(), ec);
    if (!ec) fs::copy_file(journal, File().string() + "-wal", ec);
    if (ec) Remove();
  }
  ~ReadingCopy() { Remove(); }
  ReadingCopy(const ReadingCopy&) = delete;
  ReadingCopy& operator=(const ReadingCopy&) = delete;

  bool Made() const { return !_folder.empty(); }
  fs::path File() const { return _folder / "settings.db"; }

 private:
  void Remove() {
    std::error_code ec;
    if (!_folder.empty()) fs::remove_all(_folder, ec);
    _folder.clear();
  }
  fs::path _folder;
};

// The database at `file` for reading: as it is (immutable: no lock, journal or index file beside
// it), or a reading copy opened normally so that its journal is replayed.
sqlite3* OpenSource(const fs::path& file, bool immutable, std::string& error) {
  sqlite3* db = nullptr;
  const std::string uri = "file:" + UriPath(file) + (immutable ? "?mode=ro&immutable=1" : "");
  const int flags = (immutable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (const int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
    error = std::string("cannot be read: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  if (!immutable) sqlite3_exec(db, LOCKING, nullptr, nullptr, nullptr);
  return db;
}
}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::OpenToRead(const fs::path& file, std::string& error) {
  FileHead head;
  if (!ReadHead(file, head, error)) return nullptr;
  if (!head.exists) {
    error = "does not exist";
    return nullptr;
  }
  std::error_code ec;
  const fs::path journal = file.string() + "-wal";
  std::optional<ReadingCopy> copy;
  if (head.size > 0 && fs::exists(journal, ec)) copy.emplace(file, journal);
  const bool withJournal = copy && copy->Made();
  if (copy && !withJournal)
    Log::Warning("settings store " + file.string() + ": its journal " + journal.filename().string() +
                 " cannot be copied to be read; the saves in it are not seen");
  sqlite3* source = OpenSource(withJournal ? copy->File() : file, !withJournal, error);
  if (!source) return nullptr;
  // As when opening to write: a journal replayed over a store that has its id must carry the same.
  if (withJournal && head.storeId != 0 &&
      static_cast<std::uint32_t>(Single(source, "PRAGMA user_version;")) != head.storeId) {
    Log::Warning("settings store " + file.string() + ": its journal " + journal.filename().string() +
                 " belongs to another database; the store is read without it");
    sqlite3_close(source);
    source = OpenSource(file, true, error);
    if (!source) return nullptr;
  }
  const auto close = [&] { sqlite3_close(source); };
  Failure failure = Failure::None;
  if (head.size > 0 && !CheckStore(source, error, failure)) {
    close();
    return nullptr;
  }
  std::unique_ptr<SettingsStore> store = OpenInMemory();
  if (!store) {
    error = "cannot be copied into memory";
    close();
    return nullptr;
  }
  if (head.size > 0 && Single(source, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings';") == 1) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(source, "SELECT key, value FROM settings", -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
      sqlite3_bind_value(store->_upsert, 1, sqlite3_column_value(rows, 0));
      sqlite3_bind_value(store->_upsert, 2, sqlite3_column_value(rows, 1));
      sqlite3_step(store->_upsert);
      sqlite3_reset(store->_upsert);
      sqlite3_clear_bindings(store->_upsert);
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
      const std::string key = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(rows, 0))) : "";
      std::string kind;
      if (std::optional<std::string> bytes = store->ReadBytes(key, &kind)) store->_saved[key] = {kind, *bytes};
    }
    sqlite3_finalize(rows);
  }
  close();
  store->_file = file;
  store->_readOnly = true;
  return store;
}

namespace {
// Moves `file` (with the companions named by their suffixes) to the first free FILE.bad,
// FILE.bad.2, ...; the name it got, or empty when it could not be moved.
fs::path KeepAside(const fs::path& file, std::initializer_list<const char*> companions) {
  std::error_code ec;
  fs::path aside = file.string() + ".bad";
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = file.string() + ".bad." + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* suffix : companions) {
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
  const fs::path file = folder / FILE_NAME;
  if (failure == Failure::ForeignJournal) {
    const fs::path aside = KeepAside(file.string() + "-wal", {});
    if (!aside.empty()) {
      std::string again;
      Failure second = Failure::None;
      if (std::unique_ptr<SettingsStore> store = OpenFile(folder, again, second)) {
        Log::Error("settings store: " + error + "; it is kept as " + aside.filename().string() +
                   " and the store is used without it");
        return store;
      }
      error += "; kept as " + aside.filename().string() + ", but the store cannot be opened without it either: " + again;
      failure = second;
    }
  }
  if (failure == Failure::Damaged) {
    const fs::path aside = KeepAside(file, {"-wal", "-journal", "-shm"});
    if (!aside.empty()) {
      std::string again;
      if (std::unique_ptr<SettingsStore> store = OpenFolder(folder, again)) {
        Log::Error("settings store: " + error + "; it is kept as " + aside.filename().string() + " and a new store is started");
        return store;
      }
      error += "; kept as " + aside.filename().string() + ", but a new store cannot be started either: " + again;
    }
  }
  if (failure == Failure::Unwritable) {
    std::string reading;
    if (std::unique_ptr<SettingsStore> store = OpenFolderToRead(folder, reading)) {
      Log::Warning("settings store: " + error + ": it is read, and nothing of this run will be saved in it");
      // The error names the file (or its folder) first, then what keeps it from being written.
      for (const fs::path& named : {file, folder})
        if (error.starts_with(named.string() + ": ")) store->_notWrittenBecause = error.substr(named.string().size() + 2);
      return store;
    }
    error += "; it cannot be read either: " + reading;
  }
  Log::Error("settings store: " + error);
  Log::Warning("The settings are kept in memory only: progress will not be kept after this run");
  return OpenInMemory();
}

bool SettingsStore::Prepare(std::string& error) {
  const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
    error = std::string("has an unexpected layout (") + sqlite3_errmsg(_db) + ")";
    return false;
  };
  return prepare("SELECT value FROM settings WHERE key = ?1", &_select) &&
         prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &_upsert) &&
         prepare("DELETE FROM settings WHERE key = ?1", &_delete) &&
         prepare("INSERT OR REPLACE INTO settings (key, value) SELECT ?2, value FROM settings WHERE key = ?1", &_copy) &&
         prepare("BEGIN IMMEDIATE", &_begin) && prepare("COMMIT", &_commit) && prepare("ROLLBACK", &_rollback);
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
  return ReadBytes(key, kind);
}

std::optional<std::string> SettingsStore::ReadBytes(std::string_view key, std::string* kind) const {
  SelectReset reset(_select);
  if (!FindRow(key)) return std::nullopt;
  const int type = sqlite3_column_type(_select, 0);
  if (kind)
    *kind = type == SQLITE_TEXT      ? "text"
            : type == SQLITE_BLOB    ? "blob"
            : type == SQLITE_INTEGER ? "integer"
            : type == SQLITE_FLOAT   ? "real"
                                     : "null";
  // Blobs as they are; numbers through SQLite's own text form.
  const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(_select, 0) : sqlite3_column_text(_select, 0);
  const int size = sqlite3_column_bytes(_select, 0);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> SettingsStore::SavedBytes(std::string_view key, std::string* kind) const {
  if (!_readOnly) return ReadBytes(key, kind);
  const auto found = _saved.find(key);
  if (found == _saved.end()) return std::nullopt;
  if (kind) *kind = found->second.kind;
  return found->second.bytes;
}

// The value is copied inside SQLite and keeps its type. A missing source selects no row, so
// nothing is written and `to` keeps its value.
void SettingsStore::CopyValue(std::string_view from, std::string_view to) {
  BindKey(_copy, from);
  sqlite3_bind_text(_copy, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
  Run(_copy, "copy to", to);
}

void SettingsStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  ++_writes;
  // In memory a write is the statement alone; on a file it is one transaction with the stamp.
  const bool onFile = IsPersistent();
  const auto step = [](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
  };
  std::string message;
  int code = SQLITE_OK;
  const auto failed = [&](int rc) {
    if (rc == SQLITE_DONE) return false;
    if (message.empty()) {
      message = sqlite3_errmsg(_db);
      code = sqlite3_extended_errcode(_db) & 0xff;
    }
    return true;
  };
  bool ok = !(onFile && failed(step(_begin)));
  if (ok) {
    ok = !failed(sqlite3_step(statement));
    sqlite3_reset(statement);
  }
  sqlite3_clear_bindings(statement);
  if (ok && onFile) ok = !failed(step(_stamp)) && !failed(step(_commit));
  if (!ok && onFile && !sqlite3_get_autocommit(_db)) step(_rollback);
  if (ok) {
    // A store read without writing takes the value for this run; the file never sees it.
    if (_readOnly) ++_failedWrites;
    return;
  }
  ++_failedWrites;
  const std::string why = code == SQLITE_FULL ? "the disk is full (" + message + ")" : message;
  Log::Error("settings store " + (IsPersistent() ? _file.string() : std::string("(in memory)")) + ": cannot " +
             std::string(what) + " " + Quoted(key) + ": " + why);
}
