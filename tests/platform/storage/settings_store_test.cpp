#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/storage/player_prefs.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {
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
    store->SetInt("MUSIC_ON", 0);
    store->SetString("Profile.save", "{\"Coins\":3}");
  }
  auto store = SettingsStore::OpenFolder(folder, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("MUSIC_ON", 1), 0);
  EXPECT_EQ(store->GetString("Profile.save"), "{\"Coins\":3}");
}

TEST(SettingsStore, FileThatIsNotADatabaseIsReportedAndLeftAlone) {
  TempDir dir;
  const fs::path file = dir.Path() / SettingsStore::FILE_NAME;
  const std::string content = "these are somebody's notes, not a database\n";
  std::ofstream(file, std::ios::binary) << content;

  std::string error;
  EXPECT_FALSE(SettingsStore::OpenFolder(dir.Path(), error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("not a settings database"), std::string::npos) << error;

  LogCapture log;
  auto store = SettingsStore::OpenOrFallBack(dir.Path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("coins", 1);
  EXPECT_EQ(store->GetInt("coins"), 1);
  int errors = 0, warnings = 0;
  for (const LogLine& line : log.Lines()) {
    errors += line.level == LogLevel::Error && line.text.find(file.string()) != std::string::npos;
    warnings += line.level == LogLevel::Warning;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains("progress will not be kept"));

  EXPECT_EQ(ReadFile(file), content);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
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

  first->SetInt("coins", 6);
  first.reset();
  auto second = SettingsStore::OpenFolder(dir.Path(), error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->GetInt("coins"), 6);
}

TEST(SettingsStore, FolderThatCannotBeMadeIsReported) {
  TempDir dir;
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
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/data/home/railshot"));
  setenv("HOME", "/users/ann", 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/users/ann/.local/share/railshot"));
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/users/ann/.local/share/railshot"));

  setenv("HOME", home.c_str(), 1);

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
  SettingsStore* raw = store.get();
  PlayerPrefs::Use(std::move(store));
  EXPECT_EQ(&PlayerPrefs::Store(), raw);
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::SetString("name", "Axe");
  EXPECT_EQ(raw->GetString("name"), "Axe");
  PlayerPrefs::DeleteKey("name");
  EXPECT_FALSE(raw->HasKey("name"));
}

TEST(PlayerPrefs, EveryEngineStartsWithAnEmptyStore) {
  {
    TestEngine engine;
    PlayerPrefs::SetInt("coins", 2);
  }
  TestEngine engine;
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}
