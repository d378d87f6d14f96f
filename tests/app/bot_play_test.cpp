// The bot plays the weapons fixture level by pointer taps alone (the screen positions of the
// enemies' heads through the main camera) with each kind of weapon, and wins it.
#include <gtest/gtest.h>

#include "app/bot.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/scene_manager.h"
#include "platform/device/application.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "platform/scene_query.h"
#include "support/test_engine.h"
#include "weapons/hands_script.h"
#include "weapons/weapon_model.h"

namespace {
int g_finished = 0;
int g_failed = 0;
std::vector<int> g_damages;
void OnFinished() { ++g_finished; }
void OnFailed() { ++g_failed; }
void OnDamaged(EnemyInfo*, int damage) { g_damages.push_back(damage); }

class BotPlayTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    g_finished = g_failed = 0;
    g_damages.clear();
    GlobalEvents::OnLevelFinished.Subscribe<&OnFinished>();
    GlobalEvents::OnLevelFailed.Subscribe<&OnFailed>();
    GlobalEvents::OnEnemyWasDamaged.Subscribe<&OnDamaged>();
  }
  void TearDown() override {
    GlobalEvents::OnLevelFinished.Unsubscribe<&OnFinished>();
    GlobalEvents::OnLevelFailed.Unsubscribe<&OnFailed>();
    GlobalEvents::OnEnemyWasDamaged.Unsubscribe<&OnDamaged>();
    Application::ClearQuitRequest();
  }
};

// Plays the range with the bot and returns the name of the weapon it held.
std::string PlayTheRange(TestEngine& engine, Bot& bot) {
  EntityManager::Init();
  GameController::LoadLevel("scenes/Range");
  // This content has no windows: the level runs as it does after the main screen's start tap.
  GlobalEvents::SetGamePaused(false);
  std::string held;
  for (int frame = 0; frame < 60 * 60 && !bot.Done(); ++frame) {
    engine.Step();
    bot.AfterFrame();
    if (HandsScript* hands = FindObjectOfType<HandsScript>(); hands && hands->ActiveWeapon() && held.empty())
      held = hands->ActiveWeapon()->GetSceneObject().Name();
  }
  return held;
}
}  // namespace

TEST_P(BotPlayTest, TheLevelIsWonByTapsAlone) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  GameProgress::Profile()->SetActiveWeapon(GetParam());
  Bot bot(1);
  EXPECT_EQ(PlayTheRange(engine, bot), GetParam());
  EXPECT_EQ(g_failed, 0);
  EXPECT_EQ(g_finished, 1);
  EXPECT_EQ(bot.LevelsWon(), 1);
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_FALSE(g_damages.empty()) << "the enemies fell to the weapon's hits";
  for (const auto& h : EntityManager::Enemies)
    if (EnemyConverter* e = h.Get()) { EXPECT_TRUE(e->IsDead); }
}

TEST_F(BotPlayTest, AWideAimErrorMissesAndTheLevelIsLost) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  GameProgress::Profile()->SetActiveWeapon("Pistol");
  BotSkill clumsy = BotSkill::Expert();
  clumsy.aimErrorPixels = 2000;
  Bot bot(1, clumsy);
  PlayTheRange(engine, bot);
  EXPECT_EQ(g_finished, 0);
  EXPECT_EQ(g_failed, 1) << "an enemy reached the player";
  EXPECT_EQ(bot.LevelsWon(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfShot, BotPlayTest, ::testing::Values("Pistol", "Bow", "Axe"));
