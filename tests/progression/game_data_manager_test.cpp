/*
 * Checks GameDataManager through its public queries. Most tests build one in code with a chosen
 * unlock table, fill in its store pages or special weapons and compare the answers with
 * hand-worked values. Others ask GameDataManager::Instance for the engine's shared object, over
 * fixture content, over a folder without a template and over the shipped content. Unlock rows
 * count levels from 1 while the queries take level indices from 0, so expected values are often
 * one lower than the row they come from. The last test drives a separate component that logs the
 * same progress when a key is pressed.
 */
#include "progression/game_data_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/input/input.h"
#include "progression/catalogue_fixture.h"
#include "progression/spetial_weaponstest.h"
#include "support/test_engine.h"
#include "weapons/weapon_model.h"

namespace {
class GameDataManagerTest : public ::testing::Test {
 protected:
  // A tuning object made in code with an unlock table at these level numbers (counted from 1).
  GameDataManager& WithUnlockLevels(std::vector<int> levels) {
    // The component belongs to a scene object in the fixture's engine, so the returned reference
    // holds as long as that object does. Each call makes another independent object, which lets
    // one test compare two tables.
    GameDataManager* data = SceneObject::Create(engine.Get(), "Data")->AddComponent<GameDataManager>();
    // The weapon is named after its level, so level 3 gets "W3" and each distinct level has a
    // distinct name.
    for (int level : levels) data->spetialWeapon.push_back({"row", level, catalogue.Weapon("W" + std::to_string(level))});
    return *data;
  }

  TestEngine engine{TestEngine::Fixtures() / "progression"};
  CatalogueFixture catalogue;
};
}  // namespace

TEST_F(GameDataManagerTest, ProgressTowardsTheNextWeapon) {
  GameDataManager& data = WithUnlockLevels({3, 6, 10});
  // Each value is the share of the stretch between two unlocks that is done once this level is
  // won. Index 6 is level 7, the first of the four levels from 6 to 10, giving (7 - 6) / (10 - 6)
  // = 1/4. Index 9 is level 10 and gives 1, which then holds past the last row.
  const float expected[] = {1 / 3.f, 2 / 3.f, 1, 1 / 3.f, 2 / 3.f, 1, 1 / 4.f, 2 / 4.f, 3 / 4.f, 1, 1, 1, 1};
  for (int level = 0; level < int(std::size(expected)); ++level)
    EXPECT_FLOAT_EQ(data.GetLevelNewWeaponProgress(level), expected[level]) << "level index " << level;
  EXPECT_FLOAT_EQ(data.GetLevelNewWeaponProgress(500), 1);

  // The answer is the index of the unlock being headed for, the row's level less one. Index 2
  // still answers 2 because level 3 is itself the unlock, and index 3 moves on to 5. Past the
  // table the last unlock, 9, is kept.
  const int headingFor[] = {2, 2, 2, 5, 5, 5, 9, 9, 9, 9, 9, 9};
  for (int level = 0; level < int(std::size(headingFor)); ++level)
    EXPECT_EQ(data.GetLastLvl(level), headingFor[level]) << "level index " << level;
  EXPECT_TRUE(engine.Log().Contains("GetLevelNewWeaponProgress 7"));
  EXPECT_EQ(data.GetLastUnlockLvl(), 9);

  // Keys are level indices, so the row for level 6 sits under 5.
  const auto& byLevel = data.NewWeaponUnlockLevels();
  EXPECT_EQ(byLevel.size(), 3u);
  EXPECT_EQ(byLevel.at(5).weaponConfig, data.spetialWeapon[1].weaponConfig);
  // Equal addresses show that repeated calls hand out the same map, so a reference taken earlier
  // still refers to it.
  EXPECT_EQ(&data.NewWeaponUnlockLevels(), &byLevel);
}

TEST_F(GameDataManagerTest, OneRowAtTheFirstLevel) {
  // The stretch runs from 0 to 1, so its length is 1 and index 0 is already complete. Later
  // indices stay at 1 and keep heading for index 0.
  GameDataManager& data = WithUnlockLevels({1});
  for (int level : {0, 1, 5}) EXPECT_FLOAT_EQ(data.GetLevelNewWeaponProgress(level), 1) << level;
  EXPECT_EQ(data.GetLastLvl(0), 0);
  EXPECT_EQ(data.GetLastLvl(4), 0);
}

TEST_F(GameDataManagerTest, EmptyOrRepeatedUnlockTables) {
  GameDataManager& empty = WithUnlockLevels({});
  // With no rows, -1 stands for "no unlock level", since 0 is a real index. Progress reads as
  // full, with no division by an empty stretch.
  EXPECT_EQ(empty.GetLastUnlockLvl(), -1);
  EXPECT_EQ(empty.GetLastLvl(0), -1);
  EXPECT_FLOAT_EQ(empty.GetLevelNewWeaponProgress(0), 1);
  EXPECT_TRUE(empty.NewWeaponUnlockLevels().empty());

  // When two rows share a level the earlier one wins: level 4 is key 3, and it holds the weapon of
  // row 1, not row 2. The repeat is reported in the log.
  GameDataManager& twice = WithUnlockLevels({2, 4, 4});
  EXPECT_EQ(twice.NewWeaponUnlockLevels().size(), 2u);
  EXPECT_EQ(twice.NewWeaponUnlockLevels().at(3).weaponConfig, twice.spetialWeapon[1].weaponConfig);
  EXPECT_TRUE(engine.Log().Contains("level 4 twice"));
}

TEST_F(GameDataManagerTest, DefaultWeapon) {
  WeaponConfig* lockedA = catalogue.Weapon("A");
  WeaponConfig* unlockedB = catalogue.Weapon("B", WeaponState::Unlocked);
  WeaponConfig* availableC = catalogue.Weapon("C", WeaponState::Available);
  WeaponConfig* availableD = catalogue.Weapon("D", WeaponState::Available);
  struct Case {
    const char* name;
    std::vector<WeaponConfig*> page0;
    WeaponConfig* expected;
  };
  // Availability goes before position, so the third weapon wins in the first case. With none
  // Available the first on the page is taken, whatever its state.
  const Case cases[] = {
      {"first Available", {lockedA, unlockedB, availableC, availableD}, availableC},
      {"none Available: the first", {unlockedB, lockedA}, unlockedB},
      {"empty page", {}, nullptr},
  };
  GameDataManager& data = WithUnlockLevels({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second page holds an Available weapon in every case, so the nullptr for an empty first
    // page shows that the search does not go on to later pages.
    data.StorePages = {catalogue.Page(c.page0), catalogue.Page({availableD})};
    EXPECT_EQ(data.GetDefaultWeapon(), c.expected);
  }
  data.StorePages.clear();
  EXPECT_EQ(data.GetDefaultWeapon(), nullptr);
}

TEST_F(GameDataManagerTest, WeaponLookUpByName) {
  WeaponConfig* pageAxe = catalogue.Weapon("Axe");
  // This is a second config with the same name, so comparing pointers tells which list answered.
  WeaponConfig* specialAxe = catalogue.Weapon("Axe");
  WeaponConfig* cannon = catalogue.Weapon("Cannon");
  WeaponConfig* bow = catalogue.Weapon("Bow");
  GameDataManager& data = WithUnlockLevels({});
  data.StorePages = {catalogue.Page({catalogue.Weapon("Knife")}), catalogue.Page({bow, pageAxe})};
  data.SpecialWeaponConfig = catalogue.Specials({specialAxe, cannon});
  EXPECT_EQ(data.GetWeaponConfigByName("Bow"), bow);
  EXPECT_EQ(data.GetWeaponConfigByName("Cannon"), cannon);
  // Store pages take precedence over the special weapons when both hold the name. The match is
  // also case-sensitive, and an unknown name gives nullptr.
  EXPECT_EQ(data.GetWeaponConfigByName("Axe"), pageAxe);
  EXPECT_EQ(data.GetWeaponConfigByName("axe"), nullptr);
  EXPECT_EQ(data.GetWeaponConfigByName(""), nullptr);
}

TEST_F(GameDataManagerTest, AWeaponMayFireAtItsOwnPaceElseAtTheGamesAttackDelay) {
  WeaponConfig* quick = catalogue.Weapon("Quick");
  // The traits are set on this one config; "Plain" keeps what the catalogue fixture gave it and so
  // falls back to AttackDelay.
  AuthoredField<WeaponTraits>(*quick, "_traits").fireInterval = 0.2f;
  GameDataManager& data = WithUnlockLevels({});
  data.AttackDelay = 0.5f;
  data.StorePages = {catalogue.Page({catalogue.Weapon("Plain"), quick})};
  EXPECT_FLOAT_EQ(data.AttackDelayOf("Quick"), 0.2f);
  EXPECT_FLOAT_EQ(data.AttackDelayOf("Plain"), 0.5f);
  // A name that no list holds gets the general delay as well, so callers need not look the weapon
  // up first.
  EXPECT_FLOAT_EQ(data.AttackDelayOf("Unknown"), 0.5f);
}

TEST_F(GameDataManagerTest, InstanceIsClonedOnceFromTheConfiguredTemplate) {
  GameDataManager* data = GameDataManager::Instance(engine.Get());
  ASSERT_TRUE(data);
  // The defaults test below expects 5 here, so 7 can only have come from the template.
  EXPECT_EQ(data->GoldPerEnemy, 7);
  EXPECT_EQ(data->EnemyDisappearTime, 8);
  EXPECT_TRUE(data->GetSceneObject().SurvivesSceneLoad());
  EXPECT_EQ(GameDataManager::Instance(engine.Get()), data);

  // The id is copied before the object is destroyed, because data must not be read afterwards. The
  // new instance is told apart by id, since a new object could reuse the old address.
  const ObjectId first = data->Id();
  Destroy(&data->GetSceneObject());
  engine.Step();
  GameDataManager* again = GameDataManager::Instance(engine.Get());
  ASSERT_TRUE(again);
  EXPECT_NE(again->Id(), first);
  EXPECT_EQ(again->GoldPerEnemy, 7);
}

TEST(GameDataManager, WithoutATemplateTheDefaultsAreUsed) {
  TestEngine engine(TestEngine::Fixtures() / "missing-content");
  GameDataManager* data = GameDataManager::Instance(engine.Get());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GoldPerEnemy, 5);
  EXPECT_FLOAT_EQ(data->PushForwardForce, 20);
  EXPECT_FLOAT_EQ(data->AttackDelay, 0.5f);
  EXPECT_FALSE(data->PushOnlyAtHead);
  EXPECT_FLOAT_EQ(data->PushUpForce, 10);
  EXPECT_FLOAT_EQ(data->EnemyFallDownTime, 4);
  EXPECT_FLOAT_EQ(data->EnemyStandUpTime, 4);
  EXPECT_TRUE(engine.Log().Contains("using the defaults"));
  // An instance built from defaults is kept like a cloned one, so the next call returns it again.
  EXPECT_EQ(GameDataManager::Instance(engine.Get()), data);
}

// The shipped catalogue: every reference resolves and the shape the store and the unlock check rely on.
TEST(GameDataManager, ShippedCatalogue) {
  TestEngine engine;
  GameDataManager* data = GameDataManager::Instance(engine.Get());
  ASSERT_TRUE(data);
  // Loading problems show up as error lines, so this has to follow the Instance call that loads
  // the catalogue.
  for (const LogLine& line : engine.Log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  ASSERT_GE(data->StorePages.size(), 2u);
  std::set<std::string> storeWeapons;
  for (const StorePageConfig* page : data->StorePages) {
    ASSERT_TRUE(page);
    for (const WeaponConfig* w : page->Weapons()) {
      ASSERT_TRUE(w);
      // The set spans all pages, so insert reports false for a name met before, which would make a
      // lookup by name ambiguous.
      EXPECT_TRUE(storeWeapons.insert(w->Name()).second) << w->Name() << " is on two pages";
      EXPECT_FALSE(w->GetSprite(true).empty()) << w->Name();
      EXPECT_FALSE(w->GetSprite(false).empty()) << w->Name();
      EXPECT_FALSE(w->Role().empty()) << w->Name() << " has no role for the store to show";
      // A second hand shows only in the player's hands, never in the store's preview or on a thrown copy.
      const WeaponModel* model = w->Template() ? w->Template()->GetComponent<WeaponModel>() : nullptr;
      if (model && model->LeftHand) {
        EXPECT_FALSE(model->LeftHand->ActiveSelf()) << w->Name();
      }
    }
  }
  EXPECT_GE(storeWeapons.size(), 6u);
  WeaponConfig* byDefault = data->GetDefaultWeapon();
  ASSERT_TRUE(byDefault);
  EXPECT_EQ(byDefault->InitialState(), WeaponState::Available);
  EXPECT_TRUE(data->StorePages[0]->HasWeaponConfig(byDefault->Name()));

  ASSERT_TRUE(data->SpecialWeaponConfig);
  EXPECT_GE(data->SpecialWeaponConfig->Weapons().size(), 3u);
  for (const WeaponConfig* w : data->SpecialWeaponConfig->Weapons()) {
    ASSERT_TRUE(w);
    // Store pages are searched before special weapons, so this also fails if a store weapon takes
    // a special weapon's name.
    EXPECT_EQ(data->GetWeaponConfigByName(w->Name()), w);
  }

  ASSERT_FALSE(data->spetialWeapon.empty());
  // Starting at -1 lets the first row have any level from 0 up. The comparison is strict, so two
  // rows for one level fail too.
  int previous = -1;
  for (const SpetialWeapon& row : data->spetialWeapon) {
    ASSERT_TRUE(row.weaponConfig) << row.name;
    EXPECT_TRUE(storeWeapons.count(row.weaponConfig->Name())) << row.name;
    EXPECT_GT(row.GetLevel(), previous) << "the unlock table must ascend";
    previous = row.GetLevel();
  }

  ASSERT_TRUE(data->MusicMixer);
  ASSERT_TRUE(data->SoundsMixer);
  EXPECT_NE(data->MusicMixer, data->SoundsMixer);
  ASSERT_TRUE(data->ButtonSound);
  EXPECT_EQ(data->ButtonSound->outputAudioMixerGroup, data->SoundsMixer);
  EXPECT_EQ(&data->ButtonSound->GetSceneObject(), &data->GetSceneObject());
  data->PlayButtonClick();
  data->PlayButtonClick();
  EXPECT_EQ(data->ButtonSound->PlayCount(), 2);
}

TEST_F(GameDataManagerTest, TheAuthorsToolLogsTheProgressOfItsOwnLevelAndTableOnT) {
  auto* tool = SceneObject::Create(engine.Get(), "Tool")->AddComponent<SpetialWeaponstest>();
  for (int level : {3, 6, 10}) tool->spetialWeapon.push_back({"row", level, catalogue.Weapon("W" + std::to_string(level))});
  struct Case {
    int level;
    const char* line;
  };
  // Levels here count from 1. Level 5 lies between 3 and 6, so (5 - 3) / (6 - 3) is 66.6667
  // percent; level 8 gives (8 - 6) / (10 - 6), or 50. Level 30 is past the table and stays at 100.
  for (const Case& c : {Case{5, "progrees 66.6667"}, Case{3, "progrees 100"}, Case{8, "progrees 50"}, Case{30, "progrees 100"}}) {
    tool->level = c.level;
    // Without clearing, the line of the previous case would still be found.
    engine.Log().Clear();
    engine.Step();
    EXPECT_FALSE(engine.Log().Contains("progrees")) << "nothing without the key";
    Input::QueueKey(engine.Get(), KeyCode::T, true);
    engine.Step();
    EXPECT_TRUE(engine.Log().Contains(c.line)) << "level " << c.level;
    // The release is taken in by the first step of the next case, so the key is up when it is
    // pressed again.
    Input::QueueKey(engine.Get(), KeyCode::T, false);
  }
}
