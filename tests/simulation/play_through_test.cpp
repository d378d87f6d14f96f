// The shipped game from its start-up scene: a level is played through (enemies killed by direct
// damage where a weapon would hit them), the coins are paid, and the next level loads.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "progression/game_data_manager.h"
#include "flow/game_logic_helper.h"
#include "platform/content/scene_manager.h"
#include "platform/storage/player_prefs.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"
#include "support/test_engine.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "simulation/way_point_converter.h"

#include <set>
#include "platform/input/input.h"
#include "ui/gui_manager.h"
#include "ui/window_main.h"

namespace {
int g_finished = 0;
int g_failed = 0;
void OnFinished() { ++g_finished; }
void OnFailed() { ++g_failed; }

// The enemies a level scene places (characters with an enemy record).
int CountEnemiesOfScene(Engine& engine, const std::string& path) {
  Resources::SceneFile scene = engine.GetResources().LoadScene(path);
  int count = 0;
  for (SceneObject* root : scene.roots) count += static_cast<int>(root->GetComponentsInChildren<EnemyConverter>(true).size());
  return count;
}

// Kills every living enemy bound to the player's way point once the battle there has begun.
int KillTheBattle(Engine& engine) {
  PlayerConverter* player = PlayerConverter::Instance(engine);
  if (!player || !player->InBattle) return 0;
  int kills = 0;
  for (const auto& h : EntityManager::Enemies(engine))
    if (EnemyConverter* e = h.Get(); e && !e->IsDead && e->WayPoint == player->NextWayPoint) {
      e->GetEnemyInfo()->DamageEnemy(1000, true, nullptr);
      ++kills;
    }
  return kills;
}
}  // namespace

TEST(PlayThroughTest, TheFirstLevelIsWonPaidAndFollowedByTheNext) {
  g_finished = g_failed = 0;
  TestEngine engine;
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Subscribe<&OnFinished>();
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Subscribe<&OnFailed>();
  engine.Get().GetSceneManager().LoadScene(GameSession::STARTUP_SCENE);
  engine.Step();
  SceneManager& scenes = engine.Get().GetSceneManager();
  for (int i = 0; i < 300 && scenes.ActiveScenePath() != "scenes/Level1"; ++i) engine.Step();
  ASSERT_EQ(scenes.ActiveScenePath(), "scenes/Level1");

  Profile& profile = *GameProgress::Profile(engine.Get());
  const int coinsBefore = profile.Coins;
  // What the level holds: its enemies and the way points they are bound to.
  engine.Step();
  const int enemies = static_cast<int>(EntityManager::Enemies(engine.Get()).size());
  std::set<const WayPointConverter*> battlePoints;
  for (const auto& h : EntityManager::Enemies(engine.Get()))
    if (EnemyConverter* e = h.Get()) battlePoints.insert(e->WayPoint.Get());
  ASSERT_GT(enemies, 0);
  // The level waits on the main screen until its target is tapped, once the splash is gone.
  auto* main = static_cast<WindowMain*>(GUIManager::Existing(engine.Get())->GetWindow(WinType::Main));
  for (int i = 0; i < 120 && GUIManager::Existing(engine.Get())->SplashShown(); ++i) engine.Step();
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
  Input::QueueTap(engine.Get(), main->_targetButton->GetComponent<RectTransform>()->ScreenCenter());
  engine.Step();
  EXPECT_FALSE(GlobalEvents::Of(engine.Get()).IsPaused());
  int kills = 0, battles = 0;
  bool wasInBattle = false;
  for (int i = 0; i < 60 * 120 && g_finished == 0 && g_failed == 0; ++i) {
    engine.Step();
    const int k = KillTheBattle(engine.Get());
    kills += k;
    PlayerConverter* player = PlayerConverter::Instance(engine.Get());
    const bool inBattle = player && player->InBattle;
    if (inBattle && !wasInBattle) ++battles;
    wasInBattle = inBattle;
  }
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Unsubscribe<&OnFinished>();
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Unsubscribe<&OnFailed>();
  ASSERT_EQ(g_failed, 0);
  ASSERT_EQ(g_finished, 1);
  EXPECT_EQ(battles, static_cast<int>(battlePoints.size())) << "one battle at each way point with enemies";
  EXPECT_EQ(kills, enemies);
  EXPECT_EQ(GameLogicHelper::TotalEnemiesOnLevel(engine.Get()), enemies);
  EXPECT_EQ(profile.Coins, coinsBefore) << "in the frame of the win the coins are unchanged";
  engine.Step();
  EXPECT_EQ(profile.Coins, coinsBefore + enemies * GameDataManager::Instance(engine.Get())->GoldPerEnemy);

  GameController::NextLevel(engine.Get());
  engine.Step();
  EXPECT_EQ(scenes.ActiveScenePath(), "scenes/Level2");
  EXPECT_EQ(profile.LevelIndex, 1);
  EXPECT_NE(PlayerPrefs::GetString(engine.Get(), "Profile.save").find("\"LevelIndex\":1"), std::string::npos)
      << "the advanced level is saved";
  engine.Step();
  ASSERT_NE(PlayerConverter::Instance(engine.Get()), nullptr) << "the next level has its player";
  EXPECT_EQ(EntityManager::Enemies(engine.Get()).size(), static_cast<std::size_t>(CountEnemiesOfScene(engine.Get(), "scenes/Level2")))
      << "only the next level's enemies are registered";
}
