/*
 * Exercises a key-value store kept in an SQLite file, and the static PlayerPrefs calls that go
 * through it. OpenFolder reports a file it cannot use and leaves it alone; OpenOrFallBack moves a
 * damaged one aside and starts anew. An open store holds its file, so tests that reopen a folder
 * must first let go of the earlier store, by reset or by leaving its scope. Most tests work in a
 * temporary folder of their own.
 */
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/storage/player_prefs.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {
// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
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
  // The length is given because a plain literal would end at the NUL and leave just "a".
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

  // A key holds one value of one kind, so writing text replaces the number instead of standing
  // beside it.
  store->SetString("coins", "now text");
  EXPECT_EQ(store->GetString("coins"), "now text");
  EXPECT_EQ(store->GetInt("coins", -1), -1);
  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_TRUE(store->HasKey(nasty));
  // Deleting a missing key must pass quietly.
  store->DeleteKey("never there");
}

TEST(SettingsStore, FileKeepsValuesAcrossReopening) {
  TempDir dir;
  // Neither level exists yet; opening has to create both.
  const fs::path folder = dir.Path() / "nested" / "railshot";
  std::string error;
  {
    auto store = SettingsStore::OpenFolder(folder, error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->File(), folder / SettingsStore::FILE_NAME);
    store->SetInt("MUSIC_ON", 0);
    store->SetString("Profile.save", "{\"Coins\":3}");
  }
  auto store = SettingsStore::OpenFolder(folder, error);
  ASSERT_TRUE(store) << error;
  // The default differs from the stored 0, so a lost value would show as 1.
  EXPECT_EQ(store->GetInt("MUSIC_ON", 1), 0);
  EXPECT_EQ(store->GetString("Profile.save"), "{\"Coins\":3}");
}

namespace {
// A store of `rows` values, closed, so that its file can be damaged.
void MakeStore(const fs::path& folder, int rows) {
  std::string error;
  auto store = SettingsStore::OpenFolder(folder, error);
  ASSERT_TRUE(store) << error;
  // 200 rows of 200 characters make about 40,000 bytes, some ten pages of 4096, so the cuts and
  // overwrites below land inside real data.
  for (int i = 0; i < rows; ++i) store->SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

// Opening for both reading and writing keeps the existing content; writing alone would empty the
// file first.
void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The start value is fixed, so each run damages files with the same bytes. The unsigned arithmetic
// wraps by definition, and the shift picks higher bits, which vary better than the lowest ones in
// such a generator.
std::string RandomBytes(std::size_t n) {
  std::string bytes(n, '\0');
  unsigned x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  return bytes;
}

// A way to spoil a store: make fills the folder it is given, and name labels the failures. Lambdas
// without captures convert to the plain function pointer.
struct Damage {
  const char* name;
  void (*make)(const fs::path& folder);
};

const Damage DAMAGES[] = {
    {"notes", [](const fs::path& d) { std::ofstream(d / SettingsStore::FILE_NAME) << "these are somebody's notes, not a database\n"; }},
    {"random bytes", [](const fs::path& d) { std::ofstream(d / SettingsStore::FILE_NAME, std::ios::binary) << RandomBytes(9000); }},
    {"truncated",
     [](const fs::path& d) {
       MakeStore(d, 200);
       // Keeps three whole pages and 100 bytes of a fourth, so the header is intact but the file
       // is shorter than it claims.
       fs::resize_file(d / SettingsStore::FILE_NAME, 4096 * 3 + 100);
     }},
    {"page overwritten",
     [](const fs::path& d) {
       MakeStore(d, 200);
       // Spoils the third page and leaves the first, so a look at the file header alone would not
       // notice.
       Overwrite(d / SettingsStore::FILE_NAME, 4096 * 2, RandomBytes(4096));
     }},
    {"folder", [](const fs::path& d) { fs::create_directories(d / SettingsStore::FILE_NAME / "inside"); }},
    {"schema format from the future",  // read as "unsupported file format", a plain error
     [](const fs::path& d) {
       MakeStore(d, 20);
       // Bytes 44 to 47 of an SQLite header hold the schema format number, highest byte first.
       // SQLite knows formats 1 to 4, so 9 is refused. The length 4 keeps the NUL bytes.
       Overwrite(d / SettingsStore::FILE_NAME, 44, std::string("\0\0\0\x09", 4));
     }},
    {"another layout",
     [](const fs::path& d) {
       sqlite3* db = nullptr;
       sqlite3_open((d / SettingsStore::FILE_NAME).c_str(), &db);
       // A sound database whose settings table has other columns, so the file opens and only its
       // layout is wrong.
       sqlite3_exec(db, "CREATE TABLE settings (name TEXT, amount INTEGER); INSERT INTO settings VALUES ('x', 1);", nullptr,
                    nullptr, nullptr);
       sqlite3_close(db);
     }},
};
}  // namespace

TEST(SettingsStore, ADamagedStoreIsReportedKeptAsideAndANewOneStarted) {
  for (const Damage& damage : DAMAGES) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    const fs::path file = dir.Path() / SettingsStore::FILE_NAME;
    damage.make(dir.Path());
    // A folder has no bytes to compare, so that case checks merely that it is still a folder.
    const bool folder = fs::is_directory(file);
    const std::string content = folder ? "" : ReadFile(file);

    // Opening alone reports it and leaves it as it is.
    std::string error;
    EXPECT_FALSE(SettingsStore::OpenFolder(dir.Path(), error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_TRUE((folder ? "" : ReadFile(file)) == content) << "the file was changed";

    // Capturing starts after the plain OpenFolder, so the one expected line belongs to the
    // fallback.
    LogCapture log;
    auto store = SettingsStore::OpenOrFallBack(dir.Path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->IsPersistent()) << "a new store on disk, not one in memory";
    store->SetInt("coins", 1);
    const fs::path aside = dir.Path() / "settings.db.bad";
    EXPECT_TRUE(folder ? fs::is_directory(aside) : ReadFile(aside) == content) << "kept aside as it was";
    ASSERT_EQ(log.Lines().size(), 1u) << "said once";
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("kept as settings.db.bad"), std::string::npos) << log.Lines()[0].text;
    // Closes the new store, whose file the next opening could otherwise not take.
    store.reset();
    auto reopened = SettingsStore::OpenOrFallBack(dir.Path());
    EXPECT_EQ(reopened->GetInt("coins"), 1);
  }
}

TEST(SettingsStore, AnEarlierDamagedStoreKeptAsideIsNeverReplaced) {
  TempDir dir;
  const fs::path file = dir.Path() / SettingsStore::FILE_NAME;
  std::ofstream(file) << "first";
  // The returned store is dropped at the end of the statement, which frees the file for the next
  // line to overwrite with junk.
  SettingsStore::OpenOrFallBack(dir.Path());
  std::ofstream(file) << "second";
  LogCapture log;
  EXPECT_TRUE(SettingsStore::OpenOrFallBack(dir.Path())->IsPersistent());
  // The first copy keeps its name and content; the second gets a number added.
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

  EXPECT_FALSE(SettingsStore::OpenFolder(dir.Path(), error));
  EXPECT_NE(error.find((dir.Path() / SettingsStore::FILE_NAME).string()), std::string::npos) << error;
  EXPECT_NE(error.find("in use"), std::string::npos) << error;

  // The refused second opening must not have disturbed the holder, which can still write.
  first->SetInt("coins", 6);
  first.reset();
  auto second = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->GetInt("coins"), 6);
}

TEST(SettingsStore, FolderThatCannotBeMadeIsReported) {
  TempDir dir;
  // An ordinary file in the place of a parent folder, so nothing can be created below it.
  const fs::path blocker = dir.Path() / "file";
  std::ofstream(blocker) << "x";
  std::string error;
  EXPECT_FALSE(SettingsStore::OpenFolder(blocker / "railshot", error));
  EXPECT_NE(error.find((blocker / "railshot").string()), std::string::npos) << error;
  EXPECT_FALSE(SettingsStore::OpenFolder("", error));
  EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
}

TEST(SettingsStore, DefaultDataDirFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string, since the pointer from getenv may not survive the setenv calls below.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/data/home/railshot"));
  setenv("HOME", "/users/ann", 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/users/ann/.local/share/railshot"));
  // An empty variable counts as unset, so the folder under HOME is used again.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/users/ann/.local/share/railshot"));

  setenv("HOME", home.c_str(), 1);

  // The environment is shared by the whole process. A variable that was unset must become unset
  // again and not empty.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(PlayerPrefs, UsesTheStoreTheEngineWasGiven) {
  TestEngine engine;
  PlayerPrefs::SetInt("coins", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);

  TempDir dir;
  std::string error;
  auto store = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(store) << error;
  // Taken before the move, which leaves the local pointer empty; the store lives on in
  // PlayerPrefs.
  SettingsStore* raw = store.get();
  PlayerPrefs::Use(std::move(store));
  EXPECT_EQ(&PlayerPrefs::Store(), raw);
  // Switching stores carries nothing over: the 2 stays behind in the earlier store.
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::SetString("name", "Axe");
  EXPECT_EQ(raw->GetString("name"), "Axe");
  PlayerPrefs::DeleteKey("name");
  EXPECT_FALSE(raw->HasKey("name"));
}

TEST(PlayerPrefs, EveryEngineStartsWithAnEmptyStore) {
  {
    // The inner scope ends the first engine before the second starts, so a value surviving in
    // static state would be caught.
    TestEngine engine;
    PlayerPrefs::SetInt("coins", 2);
  }
  TestEngine engine;
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}
