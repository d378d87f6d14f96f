/*
 * Follows the profile from storage into memory and back: the first GameProgress::Profile call in
 * an engine loads it, changes through it are saved, and a later engine on the same folder reads
 * them. Runs of the game are imitated by GameRun objects in nested scopes, each ending before the
 * next opens the store. Much of the code concerns stored values that cannot be read, which are
 * copied to a backup key before a fresh profile replaces them. Tests that plant such a value must
 * do so before the first Profile call.
 */
#include "progression/game_progress.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/storage/player_prefs.h"
#include "progression/profile_save_format.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {
const char* KEY = GameProgress::PROFILE_FILE;

// One run of the game on the store in `folder`.
struct GameRun {
  // The engine member is already built when this body runs, so the store can be handed to it here.
  // A constructor cannot use ASSERT, hence EXPECT.
  explicit GameRun(const std::filesystem::path& folder) {
    std::string error;
    auto store = SettingsStore::OpenFolder(folder, error);
    EXPECT_TRUE(store) << error;
    PlayerPrefs::Use(engine.Get(), std::move(store));
  }
  TestEngine engine;
};
}  // namespace

TEST(GameProgress, FirstStartIsFreshAndWritesNothingUntilTheFirstChange) {
  TestEngine engine;
  Profile* p = GameProgress::Profile(engine.Get());
  EXPECT_EQ(p->Coins, 0);
  EXPECT_EQ(p->LevelIndex, 0);
  // The same pointer comes back, so p stays usable for the rest of the run.
  EXPECT_EQ(GameProgress::Profile(engine.Get()), p);
  // Loading alone leaves the store untouched; the first change creates the key.
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), KEY));

  p->AddCoins(5);
  EXPECT_EQ(PlayerPrefs::GetString(engine.Get(), KEY), ProfileSaveFormat::Write(*p));
  EXPECT_NE(PlayerPrefs::GetString(engine.Get(), KEY).find("\"Coins\":5"), std::string::npos);
}

TEST(GameProgress, ProfileComesBackInTheNextRun) {
  TempDir dir;
  {
    // The scope ends this run and its store before the second run opens the folder, so the values
    // below must come from disk.
    GameRun run(dir.Path());
    GameProgress::Profile(run.engine.Get())->AddCoins(40);
    GameProgress::Profile(run.engine.Get())->NextLevel();
  }
  GameRun run(dir.Path());
  EXPECT_EQ(GameProgress::Profile(run.engine.Get())->Coins, 40);
  EXPECT_EQ(GameProgress::Profile(run.engine.Get())->LevelIndex, 1);
}

TEST(GameProgress, UnreadableSaveIsKeptAsideAndAFreshProfileIsUsed) {
  TempDir dir;
  // These fail in different ways: the first is valid JSON with a string where a number belongs,
  // the second is cut off before its closing brace.
  const std::string first = R"({"Coins":"lots"})";
  const std::string second = "{\"Coins\":12";
  {
    GameRun run(dir.Path());
    PlayerPrefs::SetString(run.engine.Get(), KEY, first);
  }
  {
    GameRun run(dir.Path());
    EXPECT_EQ(GameProgress::Profile(run.engine.Get())->Coins, 0);
    EXPECT_EQ(PlayerPrefs::GetString(run.engine.Get(), "Profile.save.bad"), first);
    const auto errors = run.engine.Log().Matching("Profile.save.bad");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Coins\" is a string"), std::string::npos) << errors[0];
    // The main key holds the fresh profile at once, so that nothing reads the bad text again.
    EXPECT_EQ(PlayerPrefs::GetString(run.engine.Get(), KEY), ProfileSaveFormat::Write(Profile{}));
  }
  {
    // The same text again: already kept, no second copy.
    GameRun run(dir.Path());
    // Planted before the first Profile call, which is when the stored text is read.
    PlayerPrefs::SetString(run.engine.Get(), KEY, first);
    EXPECT_EQ(GameProgress::Profile(run.engine.Get())->Coins, 0);
    // The text equals what "Profile.save.bad" already holds, so no numbered backup is added.
    EXPECT_FALSE(PlayerPrefs::HasKey(run.engine.Get(), "Profile.save.bad.2"));
    GameProgress::Profile(run.engine.Get())->AddCoins(1);
    // This must come after AddCoins, whose save would otherwise overwrite the planted text.
    PlayerPrefs::SetString(run.engine.Get(), KEY, second);
  }
  {
    // A different unreadable text never replaces the earlier backup.
    GameRun run(dir.Path());
    EXPECT_EQ(GameProgress::Profile(run.engine.Get())->Coins, 0);
    EXPECT_EQ(PlayerPrefs::GetString(run.engine.Get(), "Profile.save.bad"), first);
    EXPECT_EQ(PlayerPrefs::GetString(run.engine.Get(), "Profile.save.bad.2"), second);
    EXPECT_TRUE(run.engine.Log().Contains("\"Profile.save.bad.2\""));
    // After a recovery, saving goes on as usual under the main key.
    GameProgress::Profile(run.engine.Get())->AddCoins(3);
    EXPECT_EQ(PlayerPrefs::GetString(run.engine.Get(), KEY), ProfileSaveFormat::Write(*GameProgress::Profile(run.engine.Get())));
  }
}

namespace {
// Stores `sql`'s value (an SQL literal) under the profile's key, as another program might have.
void StoreRawValue(const std::filesystem::path& folder, const std::string& literal) {
  { GameRun run(folder); }
  // The short run above has created the database with its settings table and closed it again, so
  // SQLite can now open the file directly.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / SettingsStore::FILE_NAME).c_str(), &db), SQLITE_OK);
  // The literal goes in unquoted, so a blob or an integer reaches the table as that kind and not
  // as text.
  const std::string sql = "INSERT OR REPLACE INTO settings (key, value) VALUES ('" + std::string(KEY) + "', " + literal + ")";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}
}  // namespace

TEST(GameProgress, ASaveStoredAsBytesIsReadByItsBytesAndOtherKindsAreKeptAsTheyAre) {
  struct Case {
    const char* literal;
    int coins;          // read from it; 0 when it cannot be read
    const char* kind;   // of the backup; empty when none is made
    const char* said;   // of why it cannot be read
  };
  // Bytes that form a valid profile are accepted, so the first case has 900 coins and no backup.
  // The second is a blob but no JSON, and the third is not text at all; both give a fresh profile
  // and a backup.
  const Case cases[] = {
      {"CAST('{\"Coins\":900,\"LevelIndex\":8}' AS BLOB)", 900, "", ""},
      {"X'00FF10'", 0, "blob", "(stored as a blob of 3 bytes, not as text, and not a profile's text (not JSON: "},
      {"12345", 0, "integer", "(stored as an integer (12345), not as text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    TempDir dir;
    StoreRawValue(dir.Path(), c.literal);
    std::string original;
    {
      LogCapture log;
      GameRun run(dir.Path());
      // Copied before the profile is loaded, because loading replaces what the main key holds.
      original = *PlayerPrefs::Store(run.engine.Get()).GetBytes(KEY);
      EXPECT_EQ(GameProgress::Profile(run.engine.Get())->Coins, c.coins);
      if (*c.said) {
        EXPECT_TRUE(log.Contains(c.said)) << (log.Lines().empty() ? "" : log.Lines().back().text);
      }
      std::string kind;
      const std::optional<std::string> backup = PlayerPrefs::Store(run.engine.Get()).GetBytes("Profile.save.bad", &kind);
      EXPECT_EQ(backup.has_value(), *c.kind != 0);
      if (backup) {
        // The backup keeps the storage kind as well as the bytes, so an integer is not turned into
        // text.
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(*backup, original);
      }
    }
    // Whatever was read, the main key holds it as text from now on.
    GameRun run(dir.Path());
    std::string kind;
    PlayerPrefs::Store(run.engine.Get()).GetBytes(KEY, &kind);
    EXPECT_EQ(kind, "text");
    EXPECT_EQ(GameProgress::Profile(run.engine.Get())->Coins, c.coins);
  }
}

TEST(GameProgress, DeleteRemovesTheSaveButKeepsTheLoadedProfile) {
  TestEngine engine;
  GameProgress::Profile(engine.Get())->AddCoins(9);
  GameProgress::Delete(engine.Get());
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), KEY));
  // Delete clears the stored text but not the object in memory, so the nine coins remain for this
  // run.
  EXPECT_EQ(GameProgress::Profile(engine.Get())->Coins, 9);
}
