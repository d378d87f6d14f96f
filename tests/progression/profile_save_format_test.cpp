/*
 * Pins down the saved form of a profile: Write must give exact bytes, and Read must restore them
 * and cope with text that differs. Read treats trouble in three grades. Missing or unknown keys
 * are accepted silently, a bad weapon record or a count out of range is repaired with a warning in
 * the log, and a wrong type elsewhere makes it return false with a message naming the key. The
 * tests go through these grades in turn, after checking the written text and the round trip.
 */
#include "progression/profile_save_format.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "progression/profile.h"

namespace {
// The exact text of an untouched profile: no spaces, keys in a fixed order, and the special weapon
// written out even when there is none.
const char* FRESH_TEXT =
    R"({"Coins":0,"LevelIndex":0,"Weapons":[],"ActiveWeapon":"","SpecialWeapon":{"ActiveWeapon":"","LevelsLeft":0,"LevelsTotal":0}})";

Weapon Entry(std::string name, WeaponState state, int adsLeft) {
  Weapon w;
  w.Name = std::move(name);
  w.State = state;
  w.AdsLeft = adsLeft;
  return w;
}

// Compares field by field, so a failure names the value that differs.
void ExpectSame(const Profile& a, const Profile& b) {
  EXPECT_EQ(a.Coins, b.Coins);
  EXPECT_EQ(a.LevelIndex, b.LevelIndex);
  // The sizes must match before the loop, which indexes b with a's count. ASSERT leaves just this
  // helper, not the calling test.
  ASSERT_EQ(a.Weapons.size(), b.Weapons.size());
  for (std::size_t i = 0; i < a.Weapons.size(); ++i) {
    EXPECT_EQ(a.Weapons[i].Name, b.Weapons[i].Name);
    EXPECT_EQ(a.Weapons[i].State, b.Weapons[i].State);
    EXPECT_EQ(a.Weapons[i].AdsLeft, b.Weapons[i].AdsLeft);
  }
  EXPECT_EQ(a.ActiveWeapon, b.ActiveWeapon);
  // Both must agree on having a record before either one is dereferenced below.
  ASSERT_EQ(a.SpecialWeapon.has_value(), b.SpecialWeapon.has_value());
  if (a.SpecialWeapon) {
    EXPECT_EQ(a.SpecialWeapon->ActiveWeapon, b.SpecialWeapon->ActiveWeapon);
    EXPECT_EQ(a.SpecialWeapon->LevelsLeft, b.SpecialWeapon->LevelsLeft);
    EXPECT_EQ(a.SpecialWeapon->LevelsTotal, b.SpecialWeapon->LevelsTotal);
  }
}
}  // namespace

TEST(ProfileSaveFormat, FreshProfileIsWrittenWithEveryKeyInOrder) {
  Profile fresh;
  EXPECT_EQ(ProfileSaveFormat::Write(fresh), FRESH_TEXT);
  // An empty special weapon record writes the same as none.
  fresh.GetSpecialWeapon();
  EXPECT_EQ(ProfileSaveFormat::Write(fresh), FRESH_TEXT);
}

TEST(ProfileSaveFormat, FullProfileIsWrittenByteForByte) {
  Profile p;
  p.Coins = 1250;
  p.LevelIndex = 17;
  p.Weapons.push_back(Entry("Pistol", WeaponState::Available, 0));
  // The name holds the characters JSON must escape: a quote, a backslash, a newline and a tab. The
  // next name checks that a letter outside ASCII is written as plain UTF-8, not as an escape.
  p.Weapons.push_back(Entry("Bow \"long\"\\\n\t", WeaponState::Unlocked, 3));
  p.Weapons.push_back(Entry("Äxt", WeaponState::Locked, -2));
  p.ActiveWeapon = "Pistol";
  SpecialWeaponInfo& special = p.SpecialWeapon.emplace();
  special.ActiveWeapon = "Bazooka";
  special.LevelsLeft = -1;
  special.LevelsTotal = 3;
  // States are saved as numbers: Locked 0, Unlocked 1, Available 2. Changing their values would
  // change the meaning of existing saves. Negative counts for adverts and lent levels are written
  // unchanged.
  EXPECT_EQ(ProfileSaveFormat::Write(p),
            R"({"Coins":1250,"LevelIndex":17,"Weapons":[{"Name":"Pistol","State":2,"AdsLeft":0},)"
            R"({"Name":"Bow \"long\"\\\n\t","State":1,"AdsLeft":3},{"Name":"Äxt","State":0,"AdsLeft":-2}],)"
            R"("ActiveWeapon":"Pistol","SpecialWeapon":{"ActiveWeapon":"Bazooka","LevelsLeft":-1,"LevelsTotal":3}})");

  Profile back;
  std::string problem;
  ASSERT_TRUE(ProfileSaveFormat::Read(ProfileSaveFormat::Write(p), back, problem)) << problem;
  ExpectSame(p, back);
  // Writing what was read gives the same bytes again, so nothing is lost or reordered on the way.
  EXPECT_EQ(ProfileSaveFormat::Write(back), ProfileSaveFormat::Write(p));
}

TEST(ProfileSaveFormat, NameThatIsNotUtf8IsSavedWithAReplacementCharacter) {
  Profile p;
  // The byte 0xff cannot occur in UTF-8. It is written as EF BF BD, the encoding of U+FFFD, so the
  // text stays valid and can be read back, though the original byte is lost.
  p.ActiveWeapon = "Ax\xff";
  const std::string text = ProfileSaveFormat::Write(p);
  EXPECT_NE(text.find("\"ActiveWeapon\":\"Ax\xef\xbf\xbd\""), std::string::npos) << text;
  Profile back;
  std::string problem;
  EXPECT_TRUE(ProfileSaveFormat::Read(text, back, problem)) << problem;
}

TEST(ProfileSaveFormat, MissingKeysKeepFreshValuesAndUnknownKeysAreIgnored) {
  struct Case {
    const char* text;
    int coins;
    int levelIndex;
    std::size_t weapons;
    const char* activeWeapon;
    bool hasSpecial;
  };
  // Each key stands on its own, so any subset gives a profile with fresh values for the rest. The
  // fifth case has unknown keys at the top and inside the special weapon, and its partial record
  // still counts as present.
  const Case cases[] = {
      {"{}", 0, 0, 0, "", false},
      {R"({"Coins":4})", 4, 0, 0, "", false},
      {R"({"Coins":4,"LevelIndex":2,"ActiveWeapon":"Axe"})", 4, 2, 0, "Axe", false},
      {R"({"LevelIndex":3,"Weapons":[{"Name":"Axe","State":2,"AdsLeft":0}]})", 0, 3, 1, "", false},
      {R"({"Gems":9,"SpecialWeapon":{"ActiveWeapon":"Minigun","Extra":[1]},"Settings":{"a":null}})", 0, 0, 0, "", true},
      {" { \"Coins\" : 7 } ", 7, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Profile p;
    std::string problem;
    ASSERT_TRUE(ProfileSaveFormat::Read(c.text, p, problem)) << problem;
    EXPECT_EQ(p.Coins, c.coins);
    EXPECT_EQ(p.LevelIndex, c.levelIndex);
    EXPECT_EQ(p.Weapons.size(), c.weapons);
    EXPECT_EQ(p.ActiveWeapon, c.activeWeapon);
    EXPECT_EQ(p.SpecialWeapon.has_value(), c.hasSpecial);
  }
}

TEST(ProfileSaveFormat, WeaponAndSpecialRecordsReadTheirOwnKeys) {
  Profile p;
  std::string problem;
  // The first record lacks State and AdsLeft and so gets Locked and 0. The second lists its keys
  // in another order, which makes no difference, and its negative advert count is kept, not
  // clamped.
  ASSERT_TRUE(ProfileSaveFormat::Read(
      R"({"Weapons":[{"Name":"Axe","Color":"red"},{"State":1,"AdsLeft":-4,"Name":"Bow"}],)"
      R"("SpecialWeapon":{"LevelsLeft":2}})",
      p, problem))
      << problem;
  ASSERT_EQ(p.Weapons.size(), 2u);
  EXPECT_EQ(p.Weapons[0].Name, "Axe");
  EXPECT_EQ(p.Weapons[0].State, WeaponState::Locked);
  EXPECT_EQ(p.Weapons[0].AdsLeft, 0);
  EXPECT_EQ(p.Weapons[1].Name, "Bow");
  EXPECT_EQ(p.Weapons[1].State, WeaponState::Unlocked);
  EXPECT_EQ(p.Weapons[1].AdsLeft, -4);
  ASSERT_TRUE(p.SpecialWeapon);
  EXPECT_EQ(p.SpecialWeapon->ActiveWeapon, "");
  EXPECT_EQ(p.SpecialWeapon->LevelsLeft, 2);
  EXPECT_EQ(p.SpecialWeapon->LevelsTotal, 0);
}

TEST(ProfileSaveFormat, TextThatIsNotAProfileNamesTheProblem) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // A wrong type in any of these places rejects the whole text. The message gives the path of the
  // key, as in "SpecialWeapon"."LevelsTotal", and the type found. A fraction such as 1.5 is
  // refused and not rounded.
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"Coins\":5", "not JSON"},
      {"[1,2]", "expected a JSON object"},
      {R"({"Coins":"5"})", R"("Coins" is a string, expected an integer)"},
      {R"({"Coins":1.5})", R"("Coins" is a number, expected an integer)"},
      {R"({"Weapons":{}})", R"("Weapons" is an object, expected an array)"},
      {R"({"ActiveWeapon":null})", R"("ActiveWeapon")"},
      {R"({"SpecialWeapon":{"LevelsTotal":"3"}})", R"("SpecialWeapon"."LevelsTotal" is a string)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Profile p;
    std::string problem;
    EXPECT_FALSE(ProfileSaveFormat::Read(c.text, p, problem));
    // Searches for a fragment, so the wording around it may change.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(ProfileSaveFormat, ABadWeaponRecordIsSkippedWithAWarningAndTheRestIsKept) {
  struct Case {
    const char* weapons;
    const char* warning;
  };
  // The bad record is the middle one of three each time, so both neighbours show that reading goes
  // on after it. The causes are a state past 2, an element that is no object, a name that is a
  // number, and 1e12, which does not fit an int.
  const Case cases[] = {
      {R"([{"Name":"Axe","State":2},{"Name":"Bow","State":3},{"Name":"Pistol","State":1}])",
       R"("Weapons"[1]."State" is 3, expected 0, 1 or 2)"},
      {R"([{"Name":"Axe","State":2},7,{"Name":"Pistol","State":1}])", R"("Weapons"[1] is a number, expected an object)"},
      {R"([{"Name":"Axe","State":2},{"Name":5},{"Name":"Pistol","State":1}])", R"("Weapons"[1]."Name" is a number)"},
      {R"([{"Name":"Axe","State":2},{"Name":"Bow","AdsLeft":1e12},{"Name":"Pistol","State":1}])", R"("Weapons"[1]."AdsLeft")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapons);
    LogCapture log;
    Profile p;
    std::string problem;
    // The fragment becomes the last key of a profile whose other values are good, to show that
    // those survive too.
    ASSERT_TRUE(ProfileSaveFormat::Read(std::string(R"({"Coins":900,"LevelIndex":8,"Weapons":)") + c.weapons + "}", p, problem))
        << problem;
    EXPECT_EQ(p.Coins, 900);
    EXPECT_EQ(p.LevelIndex, 8);
    ASSERT_EQ(p.Weapons.size(), 2u);
    EXPECT_EQ(p.Weapons[0].Name, "Axe");
    // Pistol moves up from index 2 to 1, because a skipped record leaves no gap. The warning still
    // counts by position in the text.
    EXPECT_EQ(p.Weapons[1].Name, "Pistol");
    EXPECT_EQ(p.Weapons[1].State, WeaponState::Unlocked);
    EXPECT_TRUE(log.Contains(c.warning)) << "no warning naming the record";
  }
}

TEST(ProfileSaveFormat, CountsOutsideTheirRangeAreClampedWithAWarning) {
  struct Case {
    const char* text;
    int coins;
    int levelIndex;
  };
  // Both counts are limited to 0..2147483647. The value 2147483648 is one too many and becomes the
  // maximum; -2147483649 lies below even the smallest int and becomes 0. The first two cases pair
  // a bad count with a good one, which stays as it is.
  const Case cases[] = {
      {R"({"Coins":-5,"LevelIndex":3})", 0, 3},
      {R"({"Coins":5,"LevelIndex":-1})", 5, 0},
      {R"({"Coins":99999999999,"LevelIndex":2147483648})", 2147483647, 2147483647},
      {R"({"Coins":-1e15,"LevelIndex":-2147483649})", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    Profile p;
    std::string problem;
    ASSERT_TRUE(ProfileSaveFormat::Read(c.text, p, problem)) << problem;
    EXPECT_EQ(p.Coins, c.coins);
    EXPECT_EQ(p.LevelIndex, c.levelIndex);
    // Every case has at least one count out of range, so each must leave a warning.
    EXPECT_TRUE(log.Contains("it reads as")) << "no warning";
  }
}
