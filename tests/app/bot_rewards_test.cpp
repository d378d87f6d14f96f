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
