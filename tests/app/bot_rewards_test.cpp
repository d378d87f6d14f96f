// The bot takes what the game gives by taps: new weapons claimed, the special-weapon roulette spun,
// the newest weapon equipped in the store.
#include <gtest/gtest.h>

#include <regex>

#include "support/command_run.h"
#include "support/temp_dir.h"

TEST(BotRewards, TwelveLevelsFromAFreshProfileEarnWeaponsAndLendASpecialOne) {
  TempDir data;
  const std::string where = " --data-dir " + data.Path().string();
  const CommandRun play = RunRailshotCommand("--headless --autoplay 12 --ads watch" + where);
  ASSERT_EQ(play.status, 0) << play.output;
  EXPECT_NE(play.output.find("**==> Special Weapon watched for weapon "), std::string::npos) << play.output;
  EXPECT_NE(play.output.find("**==> GiveSpecialWeapon "), std::string::npos);
  std::smatch held;
  EXPECT_TRUE(std::regex_search(play.output, held, std::regex(R"(\[bot\] level \d+: won with (?!Pistol)\w+)")))
      << "the per-level line names a weapon other than the first one";

  const CommandRun profile = RunRailshotCommand("profile show" + where);
  ASSERT_EQ(profile.status, 0) << profile.output;
  const std::regex available(R"(\n  \w+: Available)");
  const auto count = std::distance(std::sregex_iterator(profile.output.begin(), profile.output.end(), available), std::sregex_iterator());
  EXPECT_GE(count, 3) << profile.output;
}

TEST(BotRewards, FromALaterLevelTheBotBuysAWeaponItNeverClaimedInTheStore) {
  // Started at level 8, the player never claimed the Knife, Axe or Bow that earlier levels give: once
  // the coins pay for it, the bot buys one of them at random in the store and watches its adverts.
  TempDir data;
  const std::string where = " --data-dir " + data.Path().string();
  const CommandRun play = RunRailshotCommand("--headless --autoplay 5 --level 8 --ads watch" + where);
  ASSERT_EQ(play.status, 0) << play.output;
  const CommandRun profile = RunRailshotCommand("profile show" + where);
  ASSERT_EQ(profile.status, 0) << profile.output;
  const std::regex bought(R"(\n  (Knife|Axe|Bow): (Unlocked|Available))");
  EXPECT_TRUE(std::regex_search(profile.output, bought)) << play.output << profile.output;
}

TEST(BotRewards, TheBotWaitsForItsLastDoubleCoinsAdvertAndTellsTheLevelsCoinsApartFromTheTotal) {
  // Level 2 is the bot's double-coins level: its 50 coins are paid twice, and the run ends after that.
  TempDir data;
  const std::string where = " --data-dir " + data.Path().string();
  const CommandRun play = RunRailshotCommand("--headless --autoplay 2 --ads watch" + where);
  ASSERT_EQ(play.status, 0) << play.output;
  EXPECT_NE(play.output.find("[bot] level 1: won with Pistol, 5 enemies killed, +25 coins (25 in all); next"), std::string::npos)
      << play.output;
  EXPECT_NE(play.output.find("[bot] level 2: won with Pistol, 10 enemies killed, +100 coins (125 in all); double coins, next"),
            std::string::npos)
      << play.output;
  const CommandRun profile = RunRailshotCommand("profile show" + where);
  EXPECT_NE(profile.output.find("Coins: 125"), std::string::npos) << profile.output;
}

TEST(BotRewards, ALevelLostAfterAContinueIsOneLevelWithItsContinueOnEachLine) {
  TempDir data;
  const CommandRun play =
      RunRailshotCommand("--headless --autoplay 1 --bot-aim-error 2000 --ads watch --data-dir " + data.Path().string());
  ASSERT_EQ(play.status, 0) << play.output;
  for (const char* line : {"[bot] level 1: lost, continues after an advert at ",
                           "[level] 1 scenes/Level1 lost at W2 after a continue: ",
                           "[bot] level 1: lost after a continue with Pistol, ",
                           " enemies killed, +0 coins (0 in all); restart at ",
                           "[bot] summary (reaction 0.25 s, a tap every 0.30 s, aim error 2000 px): 1 level played, 0 won"})
    EXPECT_NE(play.output.find(line), std::string::npos) << line << " missing in:\n" << play.output;
  EXPECT_EQ(play.output.find("[level] 1 scenes/Level1 lost at W1:"), std::string::npos) << "the loss before the continue is no line";
}
