// The bot plays the weapons fixture level by pointer taps alone (the screen positions of the
// enemies' heads through the main camera) with each kind of weapon, and wins it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/bot.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/scene_manager.h"
#include "platform/device/application.h"
#include "platform/input/input.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "platform/scene_query.h"
#include "support/test_engine.h"
#include "weapons/hands_script.h"
#include "weapons/weapon_model.h"

namespace {
// What the level's events told while the bot played.
struct Heard {
  explicit Heard(Engine& engine) {
    GlobalEvents& events = GlobalEvents::Of(engine);
    subscriptions.Add(events.OnLevelFinished.Connect<&Heard::Finished>(this));
    subscriptions.Add(events.OnLevelFailed.Connect<&Heard::Failed>(this));
    subscriptions.Add(events.OnEnemyWasDamaged.Connect<&Heard::Damaged>(this));
  }
  void Finished() { ++finished; }
  void Failed() { ++failed; }
  void Damaged(EnemyInfo*, int damage) { damages.push_back(damage); }

  int finished = 0;
  int failed = 0;
  std::vector<int> damages;
  Subscriptions subscriptions;
};

class BotPlayTest : public ::testing::TestWithParam<const char*> {};

// Plays the range with the bot and returns the name of the weapon it held.
std::string PlayTheRange(TestEngine& engine, Bot& bot) {
  EntityManager::Init(engine.Get());
  GameController::LoadLevel(engine.Get(), "scenes/Range");
  // This content has no windows: the level runs as it does after the main screen's start tap.
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  std::string held;
  for (int frame = 0; frame < 60 * 60 && !bot.Done(); ++frame) {
    engine.Step();
    bot.AfterFrame();
    if (HandsScript* hands = FindObjectOfType<HandsScript>(engine.Get()); hands && hands->ActiveWeapon() && held.empty())
      held = hands->ActiveWeapon()->GetSceneObject().Name();
  }
  return held;
}
}  // namespace

TEST_P(BotPlayTest, TheLevelIsWonByTapsAlone) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  Heard heard(engine.Get());
  GameProgress::Profile(engine.Get())->SetActiveWeapon(GetParam());
  Bot bot(engine.Get(), 1);
  EXPECT_EQ(PlayTheRange(engine, bot), GetParam());
  EXPECT_EQ(heard.failed, 0);
  EXPECT_EQ(heard.finished, 1);
  EXPECT_EQ(bot.LevelsWon(), 1);
  EXPECT_TRUE(Application::IsQuitRequested(engine.Get()));
  EXPECT_FALSE(heard.damages.empty()) << "the enemies fell to the weapon's hits";
  for (const auto& h : EntityManager::Enemies(engine.Get()))
    if (EnemyConverter* e = h.Get()) { EXPECT_TRUE(e->IsDead); }
}

TEST_F(BotPlayTest, AWideAimErrorMissesAndTheLevelIsLost) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  Heard heard(engine.Get());
  GameProgress::Profile(engine.Get())->SetActiveWeapon("Pistol");
  BotSkill clumsy = BotSkill::Expert();
  clumsy.aimErrorPixels = 2000;
  Bot bot(engine.Get(), 1, clumsy);
  PlayTheRange(engine, bot);
  EXPECT_EQ(heard.finished, 0);
  EXPECT_EQ(heard.failed, 1) << "an enemy reached the player";
  EXPECT_EQ(bot.LevelsWon(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfShot, BotPlayTest, ::testing::Values("Pistol", "Bow", "Axe"));

// Handed out to the page, the bot's taps come back as touches a little later (here 5 frames, as a
// test in the browser taps where it is told); the bot waits for each before the next and still wins.
TEST_F(BotPlayTest, TapsHandedOutComeBackLaterAndStillWinTheLevel) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  Heard heard(engine.Get());
  GameProgress::Profile(engine.Get())->SetActiveWeapon("Pistol");
  Bot bot(engine.Get(), 1, BotSkill::Expert(), Bot::Taps::Page);
  EntityManager::Init(engine.Get());
  GameController::LoadLevel(engine.Get(), "scenes/Range");
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  struct Coming {
    Vector2 at;
    int frame;
  };
  std::vector<Coming> coming;
  int asked = 0, mostInFlight = 0;
  for (int frame = 0; frame < 60 * 60 && !bot.Done(); ++frame) {
    for (auto it = coming.begin(); it != coming.end();) {
      if (it->frame > frame) {
        ++it;
        continue;
      }
      Input::QueueTap(engine.Get(), it->at);
      it = coming.erase(it);
    }
    engine.Step();
    ::testing::internal::CaptureStdout();
    bot.AfterFrame();
    std::istringstream out(::testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(out, line);) {
      float x = 0, y = 0;
      if (std::sscanf(line.c_str(), "[bot] tap %f %f", &x, &y) != 2) continue;
      ++asked;
      coming.push_back({{x, y}, frame + 5});
      mostInFlight = std::max(mostInFlight, int(coming.size()));
    }
  }
  EXPECT_EQ(heard.finished, 1);
  EXPECT_EQ(bot.LevelsWon(), 1);
  EXPECT_GE(asked, int(heard.damages.size())) << "every hit came of a tap handed out";
  EXPECT_FALSE(heard.damages.empty());
  EXPECT_EQ(mostInFlight, 1) << "never a second tap before the first came back";
}
