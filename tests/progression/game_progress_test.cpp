#include "progression/game_progress.h"

#include <gtest/gtest.h>

#include "platform/storage/player_prefs.h"
#include "progression/profile_save_format.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {
const char* KEY = GameProgress::PROFILE_FILE;

// One run of the game on the store in `folder`.
struct GameRun {
  explicit GameRun(const std::filesystem::path& folder) {
    std::string error;
    auto store = SettingsStore::OpenFolder(folder, error);
    EXPECT_TRUE(store) << error;
    PlayerPrefs::Use(std::move(store));
  }
  TestEngine engine;
};
}  // namespace

TEST(GameProgress, FirstStartIsFreshAndWritesNothingUntilTheFirstChange) {
  TestEngine engine;
  Profile* p = GameProgress::Profile();
  EXPECT_EQ(p->Coins, 0);
  EXPECT_EQ(p->LevelIndex, 0);
  EXPECT_EQ(GameProgress::Profile(), p);
  EXPECT_FALSE(PlayerPrefs::HasKey(KEY));

  p->AddCoins(5);
  EXPECT_EQ(PlayerPrefs::GetString(KEY), ProfileSaveFormat::Write(*p));
  EXPECT_NE(PlayerPrefs::GetString(KEY).find("\"Coins\":5"), std::string::npos);
}

TEST(GameProgress, ProfileComesBackInTheNextRun) {
  TempDir dir;
  {
    GameRun run(dir.Path());
    GameProgress::Profile()->AddCoins(40);
    GameProgress::Profile()->NextLevel();
  }
  GameRun run(dir.Path());
  EXPECT_EQ(GameProgress::Profile()->Coins, 40);
  EXPECT_EQ(GameProgress::Profile()->LevelIndex, 1);
}

TEST(GameProgress, UnreadableSaveIsKeptAsideAndAFreshProfileIsUsed) {
  TempDir dir;
  const std::string first = R"({"Coins":"lots"})";
  const std::string second = "{\"Coins\":12";
  {
    GameRun run(dir.Path());
    PlayerPrefs::SetString(KEY, first);
  }
  {
    GameRun run(dir.Path());
    EXPECT_EQ(GameProgress::Profile()->Coins, 0);
    EXPECT_EQ(PlayerPrefs::GetString("Profile.save.bad"), first);
    const auto errors = run.engine.Log().Matching("Profile.save.bad");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Coins\" is a string"), std::string::npos) << errors[0];
    // Nothing is overwritten before the player changes something.
    EXPECT_EQ(PlayerPrefs::GetString(KEY), first);
  }
  {
    // The same text again: already kept, no second copy.
    GameRun run(dir.Path());
    EXPECT_FALSE(PlayerPrefs::HasKey("Profile.save.bad.2"));
    GameProgress::Profile()->AddCoins(1);
    PlayerPrefs::SetString(KEY, second);
  }
  {
    // A different unreadable text never replaces the earlier backup.
    GameRun run(dir.Path());
    EXPECT_EQ(GameProgress::Profile()->Coins, 0);
    EXPECT_EQ(PlayerPrefs::GetString("Profile.save.bad"), first);
    EXPECT_EQ(PlayerPrefs::GetString("Profile.save.bad.2"), second);
    EXPECT_TRUE(run.engine.Log().Contains("\"Profile.save.bad.2\""));
    GameProgress::Profile()->AddCoins(3);
    EXPECT_EQ(PlayerPrefs::GetString(KEY), ProfileSaveFormat::Write(*GameProgress::Profile()));
  }
}

TEST(GameProgress, DeleteRemovesTheSaveButKeepsTheLoadedProfile) {
  TestEngine engine;
  GameProgress::Profile()->AddCoins(9);
  GameProgress::Delete();
  EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
  EXPECT_EQ(GameProgress::Profile()->Coins, 9);
}
