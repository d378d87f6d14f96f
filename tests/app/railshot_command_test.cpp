// The railshot command as a person runs it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/content/resources.h"
#include "platform/render/texture.h"
#include "platform/storage/settings_store.h"
#include "support/command_run.h"

namespace {
// Runs keep their settings store out of the user's data folder.
CommandRun RunRailshot(const std::string& args) { return RunRailshotCommand(args, "XDG_DATA_HOME='" + ::testing::TempDir() + "'"); }
}  // namespace

TEST(RailshotCommandTest, HeadlessRunPrintsTheStartupStepsInOrderAndExitsZero) {
  const CommandRun run = RunRailshot("--headless --frames 600");
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  // Each search starts where the previous text was found, so a step printed too early is missed
  // and reported as out of order.
  for (const char* line : {"**==> GameLogicHelper", "**==> ANALYTI", "**==> ENTITY", "**==> GUI", "**==> HIDDEN",
                           "**==> EVENTS", "**==> SOUNDS", "**==> DONE", "**==>> Load level "}) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " missing or out of order in:\n" << run.output;
    at = found;
  }
  EXPECT_NE(run.output.find("[railshot] done: 600 frames"), std::string::npos) << run.output;
}

TEST(RailshotCommandTest, PicturesWritesEveryFrameAtThePhoneSizeAndEachShowsAScene) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "railshot_pictures";
  // Pictures left by an earlier run would otherwise satisfy the checks even if this run wrote
  // none.
  std::filesystem::remove_all(dir);
  const CommandRun run = RunRailshot("pictures '" + dir.string() + "' --log-level warn");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("pictures: 8 of 8 written to"), std::string::npos) << run.output;
  // The output folder is opened as a content folder, so the pictures are loaded by name, without
  // an extension.
  Resources folder(dir);
  for (const char* name : {"start", "shot", "battle", "ragdoll", "weather_snow", "weather_rain", "weather_dusk", "weather_fog"}) {
    SCOPED_TRACE(name);
    const Texture* picture = folder.LoadAsset<Texture>(name);
    ASSERT_NE(picture, nullptr) << run.output;
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    // A drawn scene has sky, ground, shapes and their edges: many colours, and a sky unlike the ground.
    std::set<std::uint32_t> colours;
    const std::vector<std::uint8_t>& px = picture->Pixels();
    // Every seventh pixel is sampled: a pixel takes 4 bytes, so the step is 28 bytes, and 540 x
    // 960 pixels give 74,058 samples. The first three channels are packed into one number; the
    // fourth is left out, so a change in alpha alone does not count as a new colour.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 7) colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
    EXPECT_GT(colours.size(), 500u) << "not a blank or uniform picture";
    // Rows are 540 pixels wide: (270, 40) is pixel 40 * 540 + 270 = 21870, which starts at byte
    // 87480. Row 0 is the bottom of the picture, so the smaller y below lands on the ground.
    const auto at = [&](int x, int y) { return &px[(std::size_t(y) * 540 + std::size_t(x)) * 4]; };
    const std::uint8_t* low = at(270, 40);
    const std::uint8_t* high = at(270, 900);
    // The differences of the three channels are added up. The bytes are widened to int before the
    // subtraction, so a negative difference reaches abs intact; differences of 10, 11 and 10 make
    // 31 and just pass.
    EXPECT_GT(std::abs(low[0] - high[0]) + std::abs(low[1] - high[1]) + std::abs(low[2] - high[2]), 30) << "ground against sky";
  }
}

TEST(RailshotCommandTest, CheckContentPassesOnTheShippedContentAndListsProblemsOfBrokenContent) {
  const CommandRun ok = RunRailshot("--check-content");
  EXPECT_EQ(ok.status, 0) << ok.output;
  // Broken content ends with status 1, which sets it apart from the 2 for a bad command line. The
  // three checks that follow show that one bad scene does not stop the others from being reported.
  const CommandRun broken = RunRailshot(std::string("--check-content --content ") + RAILSHOT_FIXTURES_DIR + "/content_broken");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.output.find("scenes/UnknownComponent.json: A/B: NoSuchThing: unknown component type"), std::string::npos)
      << broken.output;
  EXPECT_NE(broken.output.find("scenes/BadJson.json: bad JSON"), std::string::npos);
  EXPECT_NE(broken.output.find("scenes/MissingMesh.json: Shelf/Board: MeshRenderer.sharedMesh: no asset named \"Plnk\" "
                               "(looked for **/Plnk.mesh"),
            std::string::npos)
      << "the mesh file it looked for";

  // This folder has problems between files: a weather no level uses, and an object that names a
  // weather that does not exist.
  const CommandRun weathers = RunRailshot(std::string("--check-content --content ") + RAILSHOT_FIXTURES_DIR + "/content_weather_check");
  EXPECT_EQ(weathers.status, 1);
  for (const char* problem : {"assets/Hail.json: the weather \"Hail\" is used by no level of GameConfig",
                              "scenes/Street.json: Snowmen: WeatherObject._weatherUniqueId: \"snow\" is the id of no weather"})
    EXPECT_NE(weathers.output.find(problem), std::string::npos) << problem << " missing in:\n" << weathers.output;
  EXPECT_EQ(weathers.output.find("Puddles"), std::string::npos) << "an object of a used weather is fine";
}

TEST(RailshotCommandTest, ABotRunWhoseSavesFailEndsNonZeroAndSaysWhatWasKept) {
  // Files may not grow past the limit (in 512-byte blocks), as on a disk that fills up: at 48 the
  // store opens and a later save fails; at 16 it cannot even be opened.
  struct Case {
    int blocks;
    const char* line;
  };
  // In bytes the limits are 48 * 512 = 24,576 and 16 * 512 = 8,192.
  for (const Case& c : {Case{48, "1 of 2 saves failed; the store keeps level 1 with 25 coins; this run's level 2 with 25 coins was not kept"},
                        Case{16, "the settings store could not be opened: the progress of this run was not kept"}}) {
    SCOPED_TRACE(c.blocks);
    const std::string data = ::testing::TempDir() + "/full-disk-" + std::to_string(c.blocks);
    // A write past the limit raises SIGXFSZ, which by default kills the process. The shell ignores
    // it and the program inherits that, so the write fails with an error the program can handle
    // and report.
    const CommandRun run = RunRailshotCommand("--headless --autoplay 1 --frames 6000 --data-dir '" + data + "'",
                                              "trap '' XFSZ; ulimit -f " + std::to_string(c.blocks) + ";");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[bot] summary"), std::string::npos) << "the run itself went on to its end";
  }
  // What the line says was kept is what the store holds.
  const CommandRun shown = RunRailshot("profile show --data-dir '" + ::testing::TempDir() + "/full-disk-48'");
  EXPECT_NE(shown.output.find("Coins: 25\nLevel: 1 (index 0)"), std::string::npos) << shown.output;
}

TEST(RailshotCommandTest, ARunThatCannotWriteWhatItWasAskedToEndsNonZeroAndSaysSo) {
  const std::filesystem::path dir = ::testing::TempDir();
  // A path below a regular file cannot be created by any user, root included, so the failure does
  // not depend on permissions.
  std::ofstream(dir / "a-file") << "in the way";
  struct Case {
    const char* name;
    std::string args;
    const char* line;
    const char* then;  // how far the run went
  };
  // The two failures stop at different points: without a screenshot folder no frame is run, while
  // lost analytics events let the level play to its end and only change the exit status.
  const Case cases[] = {
      {"pictures into a folder that cannot be made", "--headless --frames 120 --screenshots '" + (dir / "a-file" / "shots").string() + "'",
       "Cannot write screenshots to ", "[railshot] done: 0 frames"},
      {"analytics outboxes that cannot be made",
       "--headless --autoplay 1 --frames 4000 --data-dir '" + (dir / "data").string() + "'",
       "analytics events could not be written to the outboxes", "[bot] summary"},
  };
  // The data folder has to exist before the next line can put a file in it, and both have to be
  // there before the loop starts the runs.
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "analytics") << "a file where the outboxes' folder goes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun run = RunRailshot(c.args);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.then), std::string::npos) << run.output;
  }
}

TEST(RailshotCommandTest, AProfileAtTheEdgeOfItsNumbersPlaysWithoutWrappingAround) {
  // Counts past an int are read as its largest value; every sum and product on them stops there
  // (the sanitizer pass runs this too, and fails on an overflow).
  for (const char* saved : {R"({"Coins":2147483647,"LevelIndex":2147483647})", R"({"Coins":1e10,"LevelIndex":1e10})"}) {
    SCOPED_TRACE(saved);
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "edge";
    std::filesystem::remove_all(data);
    {
      // The inner block closes the store before the program, a separate process, opens the same
      // folder.
      std::string error;
      auto store = SettingsStore::OpenFolder(data, error);
      ASSERT_TRUE(store) << error;
      store->SetString("Profile.save", saved);
    }
    const CommandRun run = RunRailshot("--headless --autoplay 1 --frames 12000 --data-dir '" + data.string() + "'");
    // On failure the last 3000 characters are shown. The size is compared first because it is
    // unsigned: 1000 - 3000 would wrap to a huge offset and substr would throw.
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    // A level is shown as its index plus one, so here the sum has to stop at 2147483647. Wrapping
    // would give the -2147483648 that the next check rules out.
    EXPECT_NE(run.output.find("[level] 2147483647 "), std::string::npos) << run.output.substr(0, 3000);
    EXPECT_EQ(run.output.find("-2147483648"), std::string::npos);
    EXPECT_NE(run.output.find("[bot] summary"), std::string::npos) << "the level was played to its end";
  }
}

TEST(RailshotCommandTest, BadOptionsAreRefusedWithUsage) {
  // Covers unreadable values, a number with letters after it, an unknown option, a value out of
  // range and an option whose value is missing. Status 2 means that the command line was refused,
  // as opposed to the 1 of a run that failed.
  for (const char* args : {"--fps zero", "--log-level loud", "--window 12", "--bogus", "--bot-aim-error -1", "--bot-aim-error 2px", "--level 0", "--weapon"}) {
    const CommandRun run = RunRailshot(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.output.find("usage: railshot"), std::string::npos) << args;
  }
}

TEST(RailshotCommandTest, TheBotPlaysTheShippedLevelsThroughThePointer) {
  // A fresh profile, so that the bot starts at the first level.
  const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "railshot-bot-run";
  std::filesystem::remove_all(data);
  // The seed is fixed so that the bot's run does not change from one test run to the next, and the
  // frame count caps a run that would not finish.
  const CommandRun run = RunRailshot("--headless --autoplay 3 --frames 20000 --seed 7 --data-dir '" + data.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  // The summary also requires that no win needed a continue, which the single level lines do not
  // tell.
  for (const char* line : {"[bot] level 1: won", "[bot] level 2: won", "[bot] level 3: won",
                           "[bot] summary (expert): 3 levels played, 3 won (0 after a continue), 0 lost"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << " missing in:\n" << run.output;
}

TEST(RailshotCommandTest, LevelAndWeaponChooseWhatTheBotPlaysAndEachLevelGetsAReportLine) {
  const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "railshot-level-weapon";
  std::filesystem::remove_all(data);
  // The profile is fresh, so level 2 can only come from the option and not from saved progress.
  const CommandRun run = RunRailshot("--headless --autoplay 1 --level 2 --weapon Bow --frames 20000 --data-dir '" + data.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[level] 2 scenes/Level2 won: "), std::string::npos) << run.output;
  // The line break after the weapon pins it as the last item of the report line.
  EXPECT_NE(run.output.find(" coins, Bow\n"), std::string::npos) << run.output;

  // The name has the form of a valid value, so it is the catalogue that rules it out. The status
  // is still 2, and the message lists the weapons there are, starting with Pistol.
  const CommandRun unknown = RunRailshot("--headless --frames 10 --weapon Slingshot --data-dir '" + data.string() + "'");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("no weapon \"Slingshot\" in the catalogue (Pistol, "), std::string::npos) << unknown.output;
}

TEST(RailshotCommandTest, TheBotWinsASampleOfTheLevelsWithEachKindOfShot) {
  // Instant shots, projectiles and throws, from the first chapter to the last.
  struct Case {
    int level;
    const char* weapon;
  };
  for (const Case c : {Case{5, "Pistol"}, Case{12, "Bow"}, Case{17, "Knife"}, Case{28, "Crossbow"}, Case{30, "Rifle"}}) {
    // Each level has its own folder, emptied first, so no sample starts with the coins or progress
    // of another.
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / ("railshot-sample-" + std::to_string(c.level));
    std::filesystem::remove_all(data);
    const CommandRun run = RunRailshot("--headless --autoplay 1 --seed 7 --frames 20000 --level " + std::to_string(c.level) +
                                       " --weapon " + c.weapon + " --data-dir '" + data.string() + "'");
    // A run that fails ends the whole test here, so the pairs after it are not tried; a run that
    // merely lacks the win is noted below and the loop goes on.
    ASSERT_EQ(run.status, 0) << run.output;
    // Won, at first or after the one continue the bot takes.
    const std::string won = "[level] " + std::to_string(c.level) + " scenes/Level" + std::to_string(c.level) + " won";
    // The text searched for stops at "won" without the colon that the level 2 test expects, so a
    // win after a continue matches too.
    EXPECT_NE(run.output.find(won), std::string::npos) << c.weapon << " on level " << c.level << ":\n" << run.output;
  }
}
