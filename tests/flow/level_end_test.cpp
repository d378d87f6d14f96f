// What a won level and a killed character leave behind: coins, offers, vibration, the body's removal.
#include <gtest/gtest.h>

#include "core/events.h"
#include "flow/game_controller.h"
#include "progression/game_data_manager.h"
#include "flow/game_logic_helper.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/device/device.h"
#include "platform/instantiate.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/weapon_config.h"
#include "simulation/enemy_info.h"
#include "support/test_engine.h"

namespace {
std::vector<std::string> g_offers;
void OnUnlock(WeaponConfig* w) { g_offers.push_back("unlock " + (w ? w->Name() : std::string("?"))); }
void OnSpecial() { g_offers.push_back("special"); }

class LevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_offers.clear();
    GameLogicHelper::Init(engine.Get());
    // Start-up shows the main screen and pauses; the level runs as after its start tap.
    GlobalEvents::Of(engine.Get()).SetGamePaused(false);
    GlobalEvents::Of(engine.Get()).OnTryToUnlockWeaponWithProgress.Subscribe<&OnUnlock>();
    GlobalEvents::Of(engine.Get()).OnTryToGiveSpecialWeapon.Subscribe<&OnSpecial>();
  }
  void TearDown() override {
    GlobalEvents::Of(engine.Get()).OnTryToUnlockWeaponWithProgress.Unsubscribe<&OnUnlock>();
    GlobalEvents::Of(engine.Get()).OnTryToGiveSpecialWeapon.Unsubscribe<&OnSpecial>();
  }
  TestEngine engine;
};
}  // namespace

TEST_F(LevelEndTest, AWinPaysPerAnnouncedEnemyOneFrameLaterAndOffersWhatTheLevelEarned) {
  Profile& profile = *GameProgress::Profile(engine.Get());
  const int gold = GameDataManager::Instance(engine.Get())->GoldPerEnemy;
  struct Case {
    int levelIndex;
    std::vector<std::string> offers;
  };
  // Level 2 (index 1) wins the Knife; level 11 (index 10) earns nothing; level 10 (index 9) both
  // the first regular special weapon and the Shotgun; level 13 (index 12) a special weapon of its
  // own besides the Crossbow.
  for (const Case& c : {Case{0, {}}, Case{1, {"unlock Knife"}}, Case{10, {}}, Case{9, {"special", "unlock Shotgun"}},
                        Case{12, {"special", "unlock Crossbow"}}}) {
    g_offers.clear();
    profile.LevelIndex = c.levelIndex;
    GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(6);
    const int coins = profile.Coins;
    GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
    EXPECT_EQ(profile.Coins, coins) << "the frame of the win still sees the old coins";
    EXPECT_TRUE(g_offers.empty());
    engine.Step();
    EXPECT_EQ(profile.Coins, coins + 6 * gold) << c.levelIndex;
    EXPECT_EQ(g_offers, c.offers) << c.levelIndex;
    EXPECT_EQ(profile.LevelIndex, c.levelIndex) << "the index advances only with the next level";
  }
}

TEST_F(LevelEndTest, AKilledCharacterVibratesAndIsRemovedAfterTheDisappearTime) {
  GameController::SetVibrate(engine.Get(), true);
  const int vibrations = Device::VibrationCount();
  SceneObject* body = Instantiate(*engine.Get().GetResources().LoadTemplate("Enemy"));
  Handle<SceneObject> handle(body);
  engine.Step();
  body->GetComponent<EnemyInfo>()->DamageEnemy(100, false, nullptr);
  EXPECT_EQ(Device::VibrationCount(), vibrations + 1);
  const float disappear = GameDataManager::Instance(engine.Get())->EnemyDisappearTime;
  engine.Advance(disappear - 0.5f);
  EXPECT_TRUE(handle);
  engine.Advance(1);
  EXPECT_FALSE(handle) << "the body is removed";

  GameController::SetVibrate(engine.Get(), false);
  SceneObject* second = Instantiate(*engine.Get().GetResources().LoadTemplate("Enemy"));
  engine.Step();
  second->GetComponent<EnemyInfo>()->DamageEnemy(100, false, nullptr);
  EXPECT_EQ(Device::VibrationCount(), vibrations + 1) << "no vibration with the switch off";
  // The level is replaced before the removal is due: the removal later finds nothing.
  engine.Get().GetSceneManager().LoadScene("scenes/Level1");
  engine.Step();
  engine.Advance(disappear + 1);
  EXPECT_NE(SceneObject::Find(engine.Get(), "Ground"), nullptr) << "nothing of the new level was taken for the old body";
}
