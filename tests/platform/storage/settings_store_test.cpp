/*
 * Checks a settings store kept in an SQLite file by opening, writing, closing, damaging and
 * reopening it in temporary folders. OpenFolder reports trouble through its error text and leaves
 * the files alone, OpenOrFallBack moves damaged ones aside and carries on, and OpenFolderToRead
 * just reads. An open store holds its file, so a test closes it, by scope or reset(), before
 * opening the same folder again. PlayerPrefs passes its calls on to the store its engine holds.
 * The helpers make the damage, or copy an open store's files to imitate a crash.
 */
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/storage/player_prefs.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {
// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string, the same
// as an empty file.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(SettingsStore, KeepsIntegersAndStringsApartUnderAnyKey) {
  auto store = SettingsStore::OpenInMemory();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->IsPersistent());
  // Keys and values that would break SQL text if they were pasted into it.
  const std::string nasty = "x'); DROP TABLE settings; --";
  const std::string withNul("a\0b", 3);
  store->SetInt("coins", 7);
  store->SetString(nasty, nasty);
  store->SetString("nul", withNul);
  store->SetString("", "empty key");

  EXPECT_EQ(store->GetInt("coins", -1), 7);
  EXPECT_EQ(store->GetString(nasty), nasty);
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString(""), "empty key");
  // A key holding the other kind of value reads as missing.
  EXPECT_EQ(store->GetString("coins", "none"), "none");
  EXPECT_EQ(store->GetInt(nasty, -1), -1);
  EXPECT_EQ(store->GetInt("missing", 3), 3);
  EXPECT_FALSE(store->HasKey("missing"));

  // A key holds one value of one kind: the text takes the number's place, so the integer read
  // falls back to -1.
  store->SetString("coins", "now text");
  EXPECT_EQ(store->GetString("coins"), "now text");
  EXPECT_EQ(store->GetInt("coins", -1), -1);
  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_TRUE(store->HasKey(nasty));
  store->DeleteKey("never there");
}

TEST(SettingsStore, FileKeepsValuesAcrossReopening) {
  TempDir dir;
  const fs::path folder = dir.Path() / "nested" / "railshot";
  std::string error;
  {
    auto store = SettingsStore::OpenFolder(folder, error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->File(), folder / SettingsStore::FILE_NAME);
    // Zero is saved and later read with a fallback of 1, so a lost value cannot be taken for the
    // saved one.
    store->SetInt("MUSIC_ON", 0);
    store->SetString("Profile.save", "{\"Coins\":3}");
  }
  auto store = SettingsStore::OpenFolder(folder, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("MUSIC_ON", 1), 0);
  EXPECT_EQ(store->GetString("Profile.save"), "{\"Coins\":3}");
}

namespace {
// A store of `rows` values, closed, so that its file can be damaged.
void MakeStore(const fs::path& folder, int rows) {
  // 200 rows of 200 letters are over 40,000 bytes, about ten pages of 4096, which leaves room to
  // damage the third or fourth page. The store closes on return, so the file is at rest when it is
  // changed.
  std::string error;
  auto store = SettingsStore::OpenFolder(folder, error);
  ASSERT_TRUE(store) << error;
  for (int i = 0; i < rows; ++i) store->SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

// Opening for reading and writing together keeps the bytes around the patch; a stream opened for
// output alone would empty the file first.
void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fixed seed gives the same bytes in every run, so a failure can be repeated. The unsigned
// arithmetic wraps by rule, and each byte is taken from bits 16 to 23 of the new state.
std::string RandomBytes(std::size_t n) {
  std::string bytes(n, '\0');
  unsigned x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  return bytes;
}

// Goes round the store and speaks to SQLite directly, to make files the store itself would not
// write. sqlite3_open creates the file when there is none, but the folder has to exist.
void Sql(const fs::path& folder, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open((folder / SettingsStore::FILE_NAME).c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  void (*make)(const fs::path& folder);
};

// Each entry gets an empty folder and leaves something unusable under the store's file name. They
// differ in where the fault shows: in the first bytes, past a sound header, or in tables and an
// application id that are not the store's.
const Damage DAMAGES[] = {
    {"notes", [](const fs::path& d) { std::ofstream(d / SettingsStore::FILE_NAME) << "these are somebody's notes, not a database\n"; }},
    {"random bytes", [](const fs::path& d) { std::ofstream(d / SettingsStore::FILE_NAME, std::ios::binary) << RandomBytes(9000); }},
    {"truncated",
     [](const fs::path& d) {
       MakeStore(d, 200);
       // Three whole pages and 100 bytes of the fourth, 12388 bytes: the header is intact, but the
       // file ends in the middle of a page.
       fs::resize_file(d / SettingsStore::FILE_NAME, 4096 * 3 + 100);
     }},
    {"page overwritten",
     [](const fs::path& d) {
       MakeStore(d, 200);
       Overwrite(d / SettingsStore::FILE_NAME, 4096 * 2, RandomBytes(4096));
     }},
    {"folder", [](const fs::path& d) { fs::create_directories(d / SettingsStore::FILE_NAME / "inside"); }},
    {"schema format from the future",  // read as "unsupported file format", a plain error
     [](const fs::path& d) {
       MakeStore(d, 20);
       // SQLite keeps the schema format at byte 44 as four bytes, highest first, and knows formats
       // 1 to 4; this writes 9. The length is given because the text starts with zero bytes.
       Overwrite(d / SettingsStore::FILE_NAME, 44, std::string("\0\0\0\x09", 4));
     }},
    {"another layout", [](const fs::path& d) { Sql(d, "CREATE TABLE settings (name TEXT, amount INTEGER); INSERT INTO settings VALUES ('x', 1);"); }},
    {"one byte left",
     [](const fs::path& d) {
       MakeStore(d, 20);
       fs::resize_file(d / SettingsStore::FILE_NAME, 1);
     }},
    {"its header alone",
     [](const fs::path& d) {
       MakeStore(d, 20);
       fs::resize_file(d / SettingsStore::FILE_NAME, 100);
     }},
    {"a database of another kind", [](const fs::path& d) { Sql(d, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('milk');"); }},
    {"a database of another program", [](const fs::path& d) { Sql(d, "PRAGMA application_id=1234; CREATE TABLE settings (key, value);"); }},
};
}  // namespace

TEST(SettingsStore, ADamagedStoreIsReportedKeptAsideAndANewOneStarted) {
  for (const Damage& damage : DAMAGES) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    const fs::path file = dir.Path() / SettingsStore::FILE_NAME;
    damage.make(dir.Path());
    const bool folder = fs::is_directory(file);
    const std::string content = folder ? "" : ReadFile(file);

    // Opening alone reports it and leaves it as it is.
    std::string error;
    EXPECT_FALSE(SettingsStore::OpenFolder(dir.Path(), error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_TRUE((folder ? "" : ReadFile(file)) == content) << "the file was changed";

    // Capturing starts after the plain open, so the one line counted below comes from
    // OpenOrFallBack.
    LogCapture log;
    auto store = SettingsStore::OpenOrFallBack(dir.Path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->IsPersistent()) << "a new store on disk, not one in memory";
    EXPECT_FALSE(store->HasKey("key0")) << "nothing of the damaged file is adopted";
    store->SetInt("coins", 1);
    const fs::path aside = dir.Path() / "settings.db.bad";
    EXPECT_TRUE(folder ? fs::is_directory(aside) : ReadFile(aside) == content) << "kept aside as it was";
    ASSERT_EQ(log.Lines().size(), 1u) << "said once";
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("kept as settings.db.bad"), std::string::npos) << log.Lines()[0].text;
    // The new store is closed first, or the reopening would find its file in use; the value read
    // then shows that it reached the disk.
    store.reset();
    auto reopened = SettingsStore::OpenOrFallBack(dir.Path());
    EXPECT_EQ(reopened->GetInt("coins"), 1);
  }
}

TEST(SettingsStore, AnEarlierDamagedStoreKeptAsideIsNeverReplaced) {
  TempDir dir;
  const fs::path file = dir.Path() / SettingsStore::FILE_NAME;
  std::ofstream(file) << "first";
  // The returned store dies at the end of the statement. By then "first" has been moved aside and
  // a new database lies in its place, which the next line overwrites with a second damaged file.
  SettingsStore::OpenOrFallBack(dir.Path());
  std::ofstream(file) << "second";
  LogCapture log;
  EXPECT_TRUE(SettingsStore::OpenOrFallBack(dir.Path())->IsPersistent());
  EXPECT_EQ(ReadFile(dir.Path() / "settings.db.bad"), "first");
  EXPECT_EQ(ReadFile(dir.Path() / "settings.db.bad.2"), "second");
  EXPECT_TRUE(log.Contains("kept as settings.db.bad.2"));
}

TEST(SettingsStore, FileHeldByAnotherStoreIsReportedAsInUse) {
  TempDir dir;
  std::string error;
  auto first = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(first) << error;
  first->SetInt("coins", 5);

  // The same folder is refused while the first store is open, even within one process, and the
  // reason given is use, not damage.
  EXPECT_FALSE(SettingsStore::OpenFolder(dir.Path(), error));
  EXPECT_NE(error.find((dir.Path() / SettingsStore::FILE_NAME).string()), std::string::npos) << error;
  EXPECT_NE(error.find("in use"), std::string::npos) << error;

  first->SetInt("coins", 6);
  first.reset();
  auto second = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->GetInt("coins"), 6);
}

TEST(SettingsStore, FolderThatCannotBeMadeIsReported) {
  TempDir dir;
  // With a regular file in the path no folder can be made below it, whatever rights the test runs
  // with.
  const fs::path blocker = dir.Path() / "file";
  std::ofstream(blocker) << "x";
  std::string error;
  EXPECT_FALSE(SettingsStore::OpenFolder(blocker / "railshot", error));
  EXPECT_NE(error.find((blocker / "railshot").string()), std::string::npos) << error;
  EXPECT_FALSE(SettingsStore::OpenFolder("", error));
  EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
}

TEST(SettingsStore, DefaultDataDirFollowsXdgDataHome) {
  // The environment belongs to the whole process, so it is put back for later tests. The value is
  // copied at once because setenv may invalidate the pointer getenv gave; after that the pointer
  // is just tested for null.
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/data/home/railshot"));
  setenv("HOME", "/users/ann", 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/users/ann/.local/share/railshot"));
  // An empty XDG_DATA_HOME counts as unset; taken as it stands, it could not give an absolute
  // folder.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/users/ann/.local/share/railshot"));

  setenv("HOME", home.c_str(), 1);

  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(PlayerPrefs, UsesTheStoreTheEngineWasGiven) {
  TestEngine engine;
  PlayerPrefs::SetInt(engine.Get(), "coins", 2);
  EXPECT_EQ(PlayerPrefs::GetInt(engine.Get(), "coins"), 2);

  TempDir dir;
  std::string error;
  auto store = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(store) << error;
  // Taken before the move leaves the owning pointer empty; it stays good as long as the engine
  // holds the store.
  SettingsStore* raw = store.get();
  PlayerPrefs::Use(engine.Get(), std::move(store));
  EXPECT_EQ(&PlayerPrefs::Store(engine.Get()), raw);
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), "coins"));
  PlayerPrefs::SetString(engine.Get(), "name", "Axe");
  EXPECT_EQ(raw->GetString("name"), "Axe");
  PlayerPrefs::DeleteKey(engine.Get(), "name");
  EXPECT_FALSE(raw->HasKey("name"));
}

TEST(PlayerPrefs, EveryEngineStartsWithAnEmptyStore) {
  {
    TestEngine engine;
    PlayerPrefs::SetInt(engine.Get(), "coins", 2);
  }
  TestEngine engine;
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), "coins"));
}

namespace {
// The store's files as they are at this moment, copied to `to`, as a crash would leave them.
void CopyAsACrashLeavesIt(const fs::path& folder, const fs::path& to) {
  // Has to be called while the store is open: on a clean close SQLite folds its write-ahead
  // journal into the database and removes it, and there would be nothing to imitate. The empty
  // suffix is the database itself; a journal is copied if there is one.
  fs::create_directories(to);
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(folder / (std::string(SettingsStore::FILE_NAME) + suffix)))
      fs::copy_file(folder / (std::string(SettingsStore::FILE_NAME) + suffix), to / (std::string(SettingsStore::FILE_NAME) + suffix),
                    fs::copy_options::overwrite_existing);
}
}  // namespace

TEST(SettingsStore, ItsOwnJournalIsReplayedAndAJournalOfAnotherDatabaseIsKeptAside) {
  TempDir dir;
  const fs::path mine = dir.Path() / "mine", other = dir.Path() / "other", crashed = dir.Path() / "crashed";
  std::string error;
  auto store = SettingsStore::OpenFolder(mine, error);
  ASSERT_TRUE(store) << error;
  store->SetInt("coins", 5);
  {
    // Both databases hold a coins value, 900 here and 5 or 6 in the other, so a number read later
    // tells which one it came from.
    auto second = SettingsStore::OpenFolder(other, error);
    ASSERT_TRUE(second) << error;
    second->SetInt("coins", 900);
    second->SetString("Profile.save", "{}");
    CopyAsACrashLeavesIt(other, other / "crash");
  }
  store->SetInt("coins", 6);
  CopyAsACrashLeavesIt(mine, crashed);
  // Closing clears this store's own journal away, so the folder is free for the other database's
  // journal later on.
  store.reset();
  ASSERT_TRUE(fs::exists(crashed / "settings.db-wal")) << "the crash left a journal";
  {
    // Reading alone sees the journal's saves too, and writes nothing.
    const std::string journal = ReadFile(crashed / "settings.db-wal");
    auto read = SettingsStore::OpenFolderToRead(crashed, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->GetInt("coins"), 6);
    EXPECT_EQ(ReadFile(crashed / "settings.db-wal"), journal);
  }
  {
    LogCapture log;
    auto replayed = SettingsStore::OpenOrFallBack(crashed);
    EXPECT_EQ(replayed->GetInt("coins"), 6) << "the last save was in the journal";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  }

  // SQLite checks a journal by its own checksums and not against the database beside it, so
  // without a check by the store the 900 coins could be taken in.
  fs::copy_file(other / "crash" / "settings.db-wal", mine / "settings.db-wal", fs::copy_options::overwrite_existing);
  const std::string stranger = ReadFile(mine / "settings.db-wal");
  EXPECT_FALSE(SettingsStore::OpenFolder(mine, error)) << "not adopted by a plain open";
  EXPECT_NE(error.find("its journal settings.db-wal belongs to another database"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(mine / "settings.db-wal"), stranger) << "left as it was";
  LogCapture log;
  auto reopened = SettingsStore::OpenOrFallBack(mine);
  ASSERT_TRUE(reopened && reopened->IsPersistent());
  EXPECT_EQ(reopened->GetInt("coins"), 6) << "the store's own values, not the other's";
  EXPECT_FALSE(reopened->HasKey("Profile.save"));
  EXPECT_EQ(ReadFile(mine / "settings.db-wal.bad"), stranger) << "kept aside as it was";
  EXPECT_TRUE(log.Contains("belongs to another database")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  EXPECT_TRUE(log.Contains("kept as settings.db-wal.bad and the store is used without it"));
}

TEST(SettingsStore, TheJournalStaysSmallOverManySaves) {
  TempDir dir;
  std::string error;
  auto store = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(store) << error;
  std::uintmax_t largest = 0;
  for (int i = 0; i < 300; ++i) {
    store->SetString("Profile.save", std::string(600, char('a' + i % 26)) + std::to_string(i));
    store->SetInt("MUSIC_ON", i % 2);
    // Measured in every round, so a peak between two clean-ups is seen too. At one page of 4096
    // bytes a save, 600 saves would reach about 2.4 million bytes, against the 65536 allowed.
    largest = std::max(largest, fs::file_size(dir.Path() / "settings.db-wal"));
  }
  EXPECT_LE(largest, 64u * 1024) << "a few pages, not one per save";
  EXPECT_LE(fs::file_size(dir.Path() / "settings.db"), 32u * 1024);
  EXPECT_EQ(store->Writes(), 600u);
  EXPECT_EQ(store->FailedWrites(), 0u);
}

TEST(SettingsStore, OnAFullDiskSavesFailSayingSoAndTheIntactStoreIsReadAgain) {
  SmallDisk disk(256 * 1024);
  const fs::path folder = disk.Path() / "railshot";
  std::string error;
  {
    auto store = SettingsStore::OpenFolder(folder, error);
    ASSERT_TRUE(store) << error;
    store->SetString("Profile.save", "level 6");
    disk.Fill();
    LogCapture log;
    store->SetString("Profile.save", "level 7");
    store->SetInt("MUSIC_ON", 0);
    EXPECT_EQ(store->FailedWrites(), 2u);
    // Writes() counts attempts: one that succeeded and two that failed.
    EXPECT_EQ(store->Writes(), 3u);
    EXPECT_EQ(store->GetString("Profile.save"), "level 6") << "the value it had";
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("cannot write \"Profile.save\""), std::string::npos) << log.Lines()[0].text;
    // A disk that is merely imitated may fail a write for another reason, so this wording is
    // checked on a real one alone.
    if (disk.IsRealDisk()) {
      EXPECT_NE(log.Lines()[0].text.find("the disk is full"), std::string::npos) << log.Lines()[0].text;
    }
  }
  // The next start, with the disk still full: the store is read, nothing is called damaged.
  LogCapture log;
  auto store = SettingsStore::OpenOrFallBack(folder);
  // Freed after the store is open, so the opening itself ran on the full disk.
  disk.Free();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("Profile.save"), "level 6");
  EXPECT_FALSE(log.Contains("damaged")) << log.Lines()[0].text;
  EXPECT_FALSE(fs::exists(folder / "settings.db.bad"));
}

TEST(SettingsStore, AStoreBegunOnAFullDiskIsReadAndSaidToBeOnAFullDisk) {
  // What a first start on a full disk leaves: a database of one page that has no table yet.
  SmallDisk disk(256 * 1024);
  const fs::path folder = disk.Path() / "railshot";
  fs::create_directories(folder);
  Sql(folder, "PRAGMA user_version=1;");
  disk.Fill();
  LogCapture log;
  auto store = SettingsStore::OpenOrFallBack(folder);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->IsReadOnly()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  EXPECT_FALSE(store->HasKey("Profile.save"));
  if (disk.IsRealDisk()) {
    EXPECT_EQ(store->NotWrittenBecause(), "cannot be written: the disk is full") << "a full disk, not a read-only one";
  }
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_FALSE(fs::exists(folder / "settings.db.bad"));
}

TEST(SettingsStore, AStoreThatMayNotBeWrittenIsReadAndLeftAsItWas) {
  static constexpr const char* UNREACHABLE = "unreachable";
  TempDir dir;
  const fs::path folder = dir.Path() / "railshot";
  {
    std::string error;
    auto store = SettingsStore::OpenFolder(folder, error);
    ASSERT_TRUE(store) << error;
    store->SetString("Profile.save", "{\"Coins\":40}");
    store->SetInt("MUSIC_ON", 0);
  }
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(folder / SettingsStore::FILE_NAME, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The test's own temporary folder is the one place above that the other user must pass through.
  fs::permissions(fs::temp_directory_path(), fs::perms::others_exec, fs::perm_options::add);
  const std::string before = ReadFile(folder / SettingsStore::FILE_NAME);
  // Root writes whatever the permission bits say, so the checks run as an unprivileged user. They
  // report through a returned text that names the first thing gone wrong; an empty text means none
  // did.
  const std::string problems = AsUnprivileged([&]() -> std::string {
    if (access(folder.c_str(), X_OK) != 0) return UNREACHABLE;
    std::string error;
    if (SettingsStore::OpenFolder(folder, error)) return "opened for writing";
    if (error.find("is read-only") == std::string::npos) return "open: " + error;
    LogCapture log;
    auto store = SettingsStore::OpenOrFallBack(folder);
    if (!store || !store->IsReadOnly() || store->IsPersistent()) return "not read as a read-only store";
    if (store->NotWrittenBecause() != "is read-only") return "not written because it " + store->NotWrittenBecause();
    if (store->GetString("Profile.save") != "{\"Coins\":40}" || store->GetInt("MUSIC_ON", 1) != 0) return "values not read";
    if (log.Lines().size() != 1 || !log.Contains("is read-only: it is read, and nothing of this run will be saved in it"))
      return "said: " + (log.Lines().empty() ? std::string("nothing") : log.Lines()[0].text);
    // The run goes on with its own changes, none of which reaches the file.
    store->SetInt("MUSIC_ON", 1);
    // The read-only store keeps the change in memory for this run and counts it as a failed write,
    // unlike the full disk case, where a failed save leaves the old value to be read. SavedBytes()
    // still gives the file's 0.
    if (store->GetInt("MUSIC_ON") != 1 || store->FailedWrites() != 1) return "the run's change is not held for the run";
    if (store->SavedBytes("MUSIC_ON") != "0") return "the saved value is not the file's";
    return "";
  });
  if (problems == UNREACHABLE) GTEST_SKIP() << "the temporary folder is out of reach of an unprivileged user";
  EXPECT_EQ(problems, "");
  EXPECT_EQ(ReadFile(folder / SettingsStore::FILE_NAME), before) << "the file was changed";
  EXPECT_FALSE(fs::exists(folder / "settings.db.bad")) << "an intact store kept aside";

  // What `profile show` does: it reads alone, even where it could write.
  std::string error;
  auto shown = SettingsStore::OpenFolderToRead(folder, error);
  ASSERT_TRUE(shown) << error;
  EXPECT_EQ(shown->GetString("Profile.save"), "{\"Coins\":40}");
  // Checked while the reader is still open, when a journal of its own would be there to see.
  EXPECT_FALSE(fs::exists(folder / "settings.db-wal"));
}
