/*
 * Runs the profile command's show and reset inside the test process, on a settings store in a
 * temporary folder, and checks exit code, output and errors. A test usually seeds the store, lets
 * it go, runs the command with string streams in place of the terminal, and for reset reopens the
 * store to see what is left. Letting go matters, because reset fails while another handle holds
 * the store. The codes expected are 0 for success, 1 for a refusal or a failure and 2 for wrong
 * arguments.
 */
#include "app/profile_command.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "platform/storage/settings_store.h"
#include "support/temp_dir.h"

namespace {
// Show repeats this text unchanged in its last line, so it has to stay on one line. Index 3 is
// printed as level 4, State 2 as Available and State 1 as Unlocked.
const char* SAVED =
    R"({"Coins":35,"LevelIndex":3,"Weapons":[{"Name":"Pistol","State":2,"AdsLeft":0},{"Name":"Bow","State":1,"AdsLeft":3}],)"
    R"("ActiveWeapon":"Pistol","SpecialWeapon":{"ActiveWeapon":"Minigun","LevelsLeft":2,"LevelsTotal":3}})";

class ProfileCommandTest : public ::testing::Test {
 protected:
  // The handle is local, so the store is released on return and the command can open it next. A
  // failed ASSERT_TRUE leaves only this helper, not the test that called it.
  void Store(const std::string& key, const std::string& value) {
    std::string error;
    auto store = SettingsStore::OpenFolder(dir.Path(), error);
    ASSERT_TRUE(store) << error;
    store->SetString(key, value);
    // A neighbour of the profile, which a reset must leave alone.
    store->SetInt("MUSIC_ON", 0);
  }
  // EXPECT_TRUE is used because the ASSERT macros return without a value, which a function with a
  // result cannot do. Callers that go on using the pointer check it first.
  std::unique_ptr<SettingsStore> Open() {
    std::string error;
    auto store = SettingsStore::OpenFolder(dir.Path(), error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Both streams are emptied first, so a test that runs the command several times sees just the
  // latest output. The default input is at its end from the start, as if nobody answered.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    out.str("");
    err.str("");
    return RunProfileCommand(args, dir.Path(), in, out, err);
  }

  TempDir dir;
  std::ostringstream out, err;
};
}  // namespace

TEST_F(ProfileCommandTest, ShowPrintsTheSavedProfile) {
  Store("Profile.save", SAVED);
  EXPECT_EQ(Run({"show"}), 0);
  const std::string file = (dir.Path() / SettingsStore::FILE_NAME).string();
  // The whole output is compared, which pins the order of the lines as well as their text.
  EXPECT_EQ(out.str(), "Saved profile in " + file +
                           "\n"
                           "Coins: 35\n"
                           "Level: 4 (index 3)\n"
                           "Chosen weapon: Pistol\n"
                           "Special weapon: Minigun, 2 of 3 levels left\n"
                           "Weapons:\n"
                           "  Pistol: Available\n"
                           "  Bow: Unlocked, 3 adverts to watch\n"
                           "Saved text: " +
                           SAVED + "\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(ProfileCommandTest, ShowWithoutAStoreCreatesNothing) {
  const auto folder = dir.Path() / "never-played";
  std::istringstream in;
  // The command is called directly because Run passes the folder that TempDir made, and this case
  // needs one that does not exist.
  EXPECT_EQ(RunProfileCommand({"show"}, folder, in, out, err), 0);
  EXPECT_NE(out.str().find("No saved profile"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(ProfileCommandTest, ShowOfAnUnreadableSaveNamesTheProblem) {
  // Valid JSON with the wrong type: the error names the field, and the saved text is still printed
  // so that nothing is hidden from the user.
  Store("Profile.save", R"({"Coins":"many"})");
  EXPECT_EQ(Run({"show"}), 1);
  EXPECT_NE(err.str().find("\"Coins\" is a string"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find(R"(Saved text: {"Coins":"many"})"), std::string::npos) << out.str();
}

TEST_F(ProfileCommandTest, ShowKeepsHostileValuesToShortLinesAndSaysWhatABlobIs) {
  Store("Profile.save", R"({"Coins":1,"ActiveWeapon":")" + std::string(10'000'000, 'W') +
                            R"(","Weapons":[{"Name":"Bow\n[E] forged\u001b[31m","State":2}]})");
  EXPECT_EQ(Run({"show"}), 0);
  // The limit leaves room for several shortened fields, while one uncut copy of the name would
  // exceed it 250 times.
  EXPECT_LT(out.str().size(), 40'000u) << "ten million letters are cut, with their length";
  EXPECT_NE(out.str().find("... (10000000 bytes)"), std::string::npos);
  EXPECT_NE(out.str().find(R"(  Bow\n[E] forged\x1b[31m: Available)"), std::string::npos) << out.str().substr(0, 300);
  EXPECT_EQ(out.str().find('\x1b'), std::string::npos);

  // A profile written as a blob by something else: its kind is named, not taken for empty text.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.Path() / SettingsStore::FILE_NAME).c_str(), &db), SQLITE_OK);
  // Three bytes, the first of them zero: read as C text, this value would look empty.
  sqlite3_exec(db, "UPDATE settings SET value = X'00FF10' WHERE key = 'Profile.save'", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(Run({"show"}), 1);
  EXPECT_NE(err.str().find("stored as a blob of 3 bytes, not as text"), std::string::npos) << err.str();
}

TEST_F(ProfileCommandTest, ResetAsksFirst) {
  struct Case {
    std::vector<std::string> args;
    std::string answer;
    int code;
    bool deleted;
  };
  // Anything but a clear yes keeps the profile: "yes please" and the end of input count as no and
  // give code 1.
  const Case cases[] = {
      {{"reset"}, "n\n", 1, false},
      {{"reset"}, "", 1, false},
      {{"reset"}, "yes please\n", 1, false},
      {{"reset"}, "y\n", 0, true},
      {{"reset", "--yes"}, "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() == 2 ? "--yes" : "answer " + c.answer);
    // Seeded anew for each case, since an earlier one may have deleted the profile.
    Store("Profile.save", SAVED);
    EXPECT_EQ(Run(c.args, c.answer), c.code);
    EXPECT_EQ(out.str().find("[y/N]") != std::string::npos, c.args.size() == 1);
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->HasKey("Profile.save"), !c.deleted);
    // The fallback 1 differs from the stored 0, so a setting that was lost would not pass for one
    // that was kept.
    EXPECT_EQ(store->GetInt("MUSIC_ON", 1), 0) << "other settings stay";
  }
}

TEST_F(ProfileCommandTest, StoreInUseOrBadArguments) {
  Store("Profile.save", SAVED);
  {
    // The handle lives to the closing brace, so the reset meets a store in use. The check after
    // the block can open it again because the handle is gone by then.
    auto holder = Open();
    EXPECT_EQ(Run({"reset", "--yes"}), 1);
    EXPECT_NE(err.str().find(SettingsStore::FILE_NAME), std::string::npos) << err.str();
  }
  EXPECT_TRUE(Open()->HasKey("Profile.save"));
  // No subcommand, an unknown one, and flags the subcommand does not take; -y is no short form of
  // --yes.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"delete"}, {"show", "--yes"}, {"reset", "-y"}}) {
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
  }
}
