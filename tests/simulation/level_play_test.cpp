// Whole levels played by the registry's systems: walking, battles, waiting, friends, the level end.
#include <gtest/gtest.h>

#include <fstream>

#include "core/constants.h"
#include "simulation/enemy_info.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_query.h"
#include "simulation/level_fixture.h"
#include "simulation/player_logic_system.h"
#include "weapons/weapon_scene.h"
#include "support/temp_dir.h"
#include "platform/instantiate.h"

namespace {
Vector3 PositionOf(LevelFixture& level, const std::string& wayPoint) {
  return level.Object("WayPoints").GetTransform().Find(wayPoint)->Position();
}
}  // namespace

TEST(LevelPlayTest, ALevelWithoutEnemiesIsWalkedToTheEndAndWon) {
  // The fixture has already run one frame, at whose end the level was loaded, so the player
  // appears in the next one.
  LevelFixture level("Walk");
  EXPECT_EQ(PlayerConverter::Instance(level.engine.Get()), nullptr);
  level.engine.Step();
  ASSERT_NE(PlayerConverter::Instance(level.engine.Get()), nullptr) << "the player is created in the level's first frame";
  EXPECT_EQ(level.heard.started, 1);
  PlayerConverter& player = level.Player();
  EXPECT_EQ(player.NextWayPoint->GetSceneObject().Name(), "W1") << "placed at the start and sent on in the same frame";
  ASSERT_TRUE(player.MoveTo.has_value());
  EXPECT_EQ(player.MoveTo->StartPoint, PositionOf(level, "W0"));

  // Each leg is ordered in the first frame after an arrival; no waiting without a battle.
  for (const char* point : {"W2", "W3"}) {
    // An empty MoveTo means arrived. The next leg is ordered one frame later, hence the single
    // step before each check.
    ASSERT_TRUE(level.StepUntil([&] { return !player.MoveTo; }));
    level.engine.Step();
    EXPECT_EQ(player.NextWayPoint->GetSceneObject().Name(), point);
    EXPECT_TRUE(player.MoveTo.has_value());
  }
  ASSERT_TRUE(level.StepUntil([&] { return !player.MoveTo; }));
  EXPECT_EQ(player.GetTransform().Position(), PositionOf(level, "W3"));
  EXPECT_EQ(level.heard.finished, 0);
  level.engine.Step();
  EXPECT_EQ(level.heard.finished, 1) << "won in the first frame after arriving at the last way point";
  EXPECT_TRUE(player.GameStoppedTag);
  // Further frames must not win the level again, and the enemy count is announced once even when
  // it is zero.
  level.engine.Step(30);
  EXPECT_EQ(level.heard.finished, 1);
  EXPECT_EQ(level.heard.totals, std::vector<int>{0});
}

TEST(LevelPlayTest, BattleEndsAfterTheLastEnemyDiesThenWaitsAndWalksOn) {
  LevelFixture level("Battle");
  level.engine.Step();
  EXPECT_TRUE(level.heard.totals.empty()) << "the count comes one frame after the level start";
  level.engine.Step();
  EXPECT_EQ(level.heard.totals, std::vector<int>{3});
  PlayerConverter& player = level.Player();
  ASSERT_TRUE(level.StepUntil([&] { return player.InBattle; }));
  EXPECT_EQ(player.NextWayPoint->GetSceneObject().Name(), "W1");
  EXPECT_FALSE(player.MoveTo.has_value());

  auto& runner1 = level.Get<EnemyInfo>("Runner1");
  auto& runner2 = level.Get<EnemyInfo>("Runner2");
  auto& heavy = level.Get<EnemyInfo>("Heavy1");
  EXPECT_TRUE(runner1.Entity()->MoveTo.has_value()) << "bound enemies run at the player";
  EXPECT_EQ(runner1.Entity()->MoveTo->Position, player.GetTransform().Position());
  EXPECT_FALSE(heavy.Entity()->MoveTo.has_value()) << "enemies of another point wait";

  // The heavy one of the next point dies before the player gets there: no battle, no wait there.
  heavy.DamageEnemy(100, false, nullptr);
  // One of the point's two runners is still alive, so the battle has to go on; Heavy1's death does
  // not count for it.
  runner1.DamageEnemy(100, false, nullptr);
  level.engine.Step();
  EXPECT_TRUE(player.InBattle);
  runner2.DamageEnemy(100, false, nullptr);
  level.engine.Step();
  EXPECT_FALSE(player.InBattle) << "the battle ends in the first run after its last enemy died";
  // The frame that ends the battle already takes its own time off the delay.
  EXPECT_NEAR(player.WaitTime, Constants::WAVE_END_DELAY - level.engine.FrameTime(), 1e-5f);
  int frames = 1;
  while (!player.MoveTo) {
    level.engine.Step();
    ++frames;
    ASSERT_LT(frames, 200);
  }
  // With a delay of 1 and a frame of 0.25 this gives ceil(4 - 0.001) + 1 = 5: the wait stands at
  // 0.75 after the first frame, reaches 0 in the fourth, and the fifth orders the walk. The 0.001
  // keeps a quotient such as 4.0000002 from rounding up to a frame too many.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(Constants::WAVE_END_DELAY / level.engine.FrameTime() - 1e-3)) + 1);
  EXPECT_EQ(player.NextWayPoint->GetSceneObject().Name(), "W2");

  ASSERT_TRUE(level.StepUntil([&] { return !player.MoveTo; }));
  level.engine.Step();
  EXPECT_FALSE(player.InBattle);
  EXPECT_EQ(player.NextWayPoint->GetSceneObject().Name(), "W3") << "straight on past a point whose enemies are dead";
  ASSERT_TRUE(level.StepUntil([&] { return level.heard.finished == 1; }));
}

TEST(LevelPlayTest, ResurrectionKillsTheEnemiesOfThePlayersPoint) {
  LevelFixture level("Battle");
  PlayerConverter* player = nullptr;
  // The player does not exist in the first frames, so the pointer is fetched anew in each check
  // and kept once a battle is on.
  ASSERT_TRUE(level.StepUntil([&] { return (player = PlayerConverter::Instance(level.engine.Get())) && player->InBattle; }));
  GlobalEvents::Of(level.engine.Get()).OnLevelFailed.Raise();
  EXPECT_TRUE(player->GameStoppedTag);
  int kills = 0;
  auto& runner1 = level.Get<EnemyInfo>("Runner1");
  auto& runner2 = level.Get<EnemyInfo>("Runner2");
  // Killed before the counter is attached, so a count of 1 can come only from the resurrection
  // killing Runner1.
  runner2.DamageEnemy(100, false, nullptr);
  struct Counter {
    int* kills;
    void OnKilled(EnemyInfo*) { ++*kills; }
  } counter{&kills};
  // The counter lives on this test's stack, so it is taken off again right after the event it has
  // to observe.
  GlobalEvents::Of(level.engine.Get()).OnEnemyWasKilled.Subscribe<&Counter::OnKilled>(&counter);
  GlobalEvents::Of(level.engine.Get()).OnResurrectPlayer.Raise();
  GlobalEvents::Of(level.engine.Get()).OnEnemyWasKilled.Unsubscribe<&Counter::OnKilled>(&counter);
  EXPECT_FALSE(player->GameStoppedTag);
  EXPECT_LE(runner1.HitPoints(), 0);
  EXPECT_EQ(kills, 1) << "the one already dead dies no second death";
  EXPECT_GT(level.Get<EnemyInfo>("Heavy1").HitPoints(), 0) << "enemies of other points live on";
  level.engine.Step();
  EXPECT_FALSE(player->InBattle);
}

TEST(LevelPlayTest, AContinueThrowsDownTheEnemiesStillUpCloseToThePlayerWithoutHurtingThem) {
  LevelFixture level("Battle");
  PlayerConverter* player = nullptr;
  ASSERT_TRUE(level.StepUntil([&] { return (player = PlayerConverter::Instance(level.engine.Get())) && player->InBattle; }));
  // An enemy of another point that came right up to the player.
  auto& heavy = level.Get<EnemyInfo>("Heavy1");
  const Vector3 at = player->GetTransform().Position();
  // Heavy1 belongs to the next way point, so the resurrection does not kill it; standing 2 units
  // in front of the player, it is thrown down instead.
  heavy.GetTransform().SetPosition(at + player->GetTransform().Forward() * 2.0f);
  level.engine.Step(3);
  const int hitPoints = heavy.HitPoints();
  GlobalEvents::Of(level.engine.Get()).OnLevelFailed.Raise();
  GlobalEvents::Of(level.engine.Get()).OnResurrectPlayer.Raise();
  EXPECT_EQ(heavy.HitPoints(), hitPoints) << "knocked down, not hurt";
  EXPECT_TRUE(heavy.Entity()->IsPaused) << "down for a while";
}

TEST(KnockDownTest, TheEnemiesNearAPointAreThrownDownAndAwayAndTheOthersLeftAlone) {
  WeaponScene scene;
  const Vector3 at(0, 0, 0);
  // At distances 2 and 12 the two stand on either side of the knock-down range.
  EnemyInfo& near = scene.Character("Enemy", Vector3(0, 0, 2));
  EnemyInfo& far = scene.Character("Enemy", Vector3(0, 0, 12));
  PlayerLogicSystem logic(scene.engine.Get());
  // The hips are followed because a thrown ragdoll moves its bodies. The point is the origin and
  // the character stands at z = 2, so away from it means a growing z.
  RigidBody& hips = *WeaponScene::Part(near, "Body/Hips").GetComponent<RigidBody>();
  const float before = hips.GetTransform().Position().z;
  logic.KnockDownEnemiesNear(at);
  scene.engine.Step(60);
  EXPECT_GT(hips.GetTransform().Position().z, before + 0.5f) << "thrown away from the point";
  EXPECT_GT(near.HitPoints(), 0);
  EXPECT_TRUE(near.Entity()->IsPaused);
  EXPECT_FALSE(far.Entity()->IsPaused);
}

TEST(LevelPlayTest, JumpsUpAndDownFollowTheirArcsAndLandOnTheWayPoints) {
  LevelFixture level("Jumps");
  level.engine.Step();
  PlayerConverter& player = level.Player();
  float peak = 0;
  // StepUntil asks before each step, so the lambda doubles as a sampler that sees the height in
  // each frame of the jump.
  ASSERT_TRUE(level.StepUntil([&] {
    peak = std::max(peak, player.GetTransform().Position().y);
    return player.NextWayPoint->GetSceneObject().Name() == "W1" && !player.MoveTo;
  }));
  // The arc rises about 0.309 above the landing at 2. The tolerance allows for the top falling
  // between two frames.
  EXPECT_NEAR(peak, 2.309f, 0.02f);
  EXPECT_FLOAT_EQ(player.GetTransform().Position().y, 2);
  ASSERT_TRUE(level.StepUntil([&] { return level.heard.finished == 1; }));
  EXPECT_FLOAT_EQ(player.GetTransform().Position().y, 0);
}

TEST(LevelPlayTest, PausedGameMovesNothingButKeepsOrders) {
  LevelFixture level("Walk");
  level.engine.Step();
  PlayerConverter& player = level.Player();
  GlobalEvents::Of(level.engine.Get()).SetGamePaused(true);
  const Vector3 before = player.GetTransform().Position();
  level.engine.Step(30);
  EXPECT_EQ(player.GetTransform().Position(), before);
  EXPECT_TRUE(player.MoveTo.has_value());
  GlobalEvents::Of(level.engine.Get()).SetGamePaused(false);
  // The order kept through the pause takes effect at once: one frame is enough to move.
  level.engine.Step();
  EXPECT_NE(player.GetTransform().Position(), before);
}

TEST(LevelPlayTest, FriendsFanOutWalkToSafetyAndTheLastArrivalWins) {
  LevelFixture level("Friends");
  level.engine.Step();
  auto& f1 = level.Get<EnemyInfo>("Friend1");
  auto& f2 = level.Get<EnemyInfo>("Friend2");
  auto& f3 = level.Get<EnemyInfo>("Friend3");
  auto& f4 = level.Get<EnemyInfo>("Friend4");
  // A dead friend fails the level and is left out of the walk.
  f2.DamageEnemy(100, false, nullptr);
  EXPECT_EQ(level.heard.failed, 1);
  PlayerConverter& player = level.Player();
  player.GameStoppedTag = false;  // carry on as after a resurrection, to see the walk
  // The tag goes up again when the player reaches the end, and by then the friends have been sent
  // off.
  ASSERT_TRUE(level.StepUntil([&] { return player.GameStoppedTag; }));
  EXPECT_TRUE(level.engine.Log().Contains("Friend is dead"));

  const Vector3 s = PositionOf(level, "SF0");
  // The fan is measured from the friends' start SF0: the direction to the player is its axis, and
  // the distance r to the player its first radius.
  const Vector3 toPlayer = Math::Normalized(player.GetTransform().Position() - s);
  const float r = glm::length(player.GetTransform().Position() - s);
  struct Expect {
    EnemyInfo* info;
    float angle;
  };
  float lastDistance = r;
  int index = 0;
  // Sides alternate among the living: the dead Friend2 uses up no place, so Friend3 takes +20 and
  // Friend4 is back at -20. Each one after the first starts 2 to 3 units farther out than the one
  // before; with r = 5 the second lies at 7 to 8 and the third at 9 to 11.
  for (Expect e : {Expect{&f1, -20}, Expect{&f3, 20}, Expect{&f4, -20}}) {
    auto* entity = static_cast<FriendConverter*>(e.info->Entity());
    ASSERT_TRUE(entity->MoveTo.has_value());
    const Vector3 q = entity->MoveTo->StartPoint;
    const Vector3 offset = q - s;
    const Vector3 expectedDir = Math::AngleAxis(e.angle, Math::Up) * toPlayer;
    EXPECT_NEAR(glm::dot(Math::Normalized(offset), expectedDir), 1, 1e-4f) << index;
    const float distance = glm::length(offset);
    if (index == 0) EXPECT_NEAR(distance, r, 1e-4f);
    else {
      EXPECT_GE(distance - lastDistance, 2 - 1e-4f);
      EXPECT_LE(distance - lastDistance, 3 + 1e-4f);
    }
    lastDistance = distance;
    ++index;
  }
  // The player's arrival alone does not finish a level with friends; the event comes once the
  // three living ones have reached SF2.
  EXPECT_EQ(level.heard.finished, 0) << "friends are still walking";
  ASSERT_TRUE(level.StepUntil([&] { return level.heard.finished > 0; }));
  EXPECT_EQ(level.heard.finished, 1);
  for (EnemyInfo* f : {&f1, &f3, &f4}) {
    auto* entity = static_cast<FriendConverter*>(f->Entity());
    EXPECT_FALSE(entity->MoveTo.has_value());
    EXPECT_EQ(f->GetTransform().Position(), PositionOf(level, "SF2"));
  }
}

TEST(LevelPlayTest, ALoadEmptiesTheListsBeforeTheNewCharactersRegister) {
  LevelFixture level("Battle");
  EXPECT_EQ(EntityManager::Enemies(level.engine.Get()).size(), 3u);
  GameController::LoadLevel(level.engine.Get(), "scenes/Friends");
  // The lists are emptied inside LoadLevel, while the new scene is loaded only at the end of the
  // next frame, so they are empty between the two.
  EXPECT_TRUE(EntityManager::Enemies(level.engine.Get()).empty());
  level.engine.Step();
  EXPECT_TRUE(EntityManager::Enemies(level.engine.Get()).empty());
  EXPECT_EQ(EntityManager::Friends(level.engine.Get()).size(), 4u);
  EntityManager::Init(level.engine.Get());
  EXPECT_EQ(FindObjectsOfType<EntityManager>(level.engine.Get()).size(), 1u) << "a second Init makes no second registry";
}

TEST(LevelPlayTest, LevelsWithoutAStartAreRefusedBeforeTheyArePlayed) {
  struct Case {
    const char* scene;
    const char* problem;
  };
  // Each case builds its own level. The refusal shows in the logged scene path and reason, in the
  // missing WayPoints object and in no player appearing in later frames.
  for (Case c : {Case{"NoStart", "the level has no start way point"},
                 Case{"FriendsWithoutSafety", "the level has friends but no friends' start way point"}}) {
    LevelFixture level(c.scene);
    EXPECT_TRUE(level.engine.Log().Contains(std::string("scenes/") + c.scene + ".json: " + c.problem)) << c.scene;
    EXPECT_EQ(SceneObject::Find(level.engine.Get(), "WayPoints"), nullptr) << "nothing of the level was loaded";
    level.engine.Step(3);
    EXPECT_EQ(PlayerConverter::Instance(level.engine.Get()), nullptr);
  }
}

TEST(LevelPlayTest, ARefusedLevelLeavesTheRunningOneAsItWas) {
  LevelFixture level("Battle");
  level.engine.Step();
  const std::string weather = GlobalEvents::Of(level.engine.Get()).WeatherUniqueId;
  // LoadLevel answers false and must have changed nothing by then, the weather included; the steps
  // show that no delayed load follows.
  EXPECT_FALSE(GameController::LoadLevel(level.engine.Get(), "scenes/NoStart"));
  level.engine.Step(3);
  EXPECT_EQ(level.engine.Get().GetSceneManager().ActiveScenePath(), "scenes/Battle");
  EXPECT_EQ(EntityManager::Enemies(level.engine.Get()).size(), 3u) << "the running level keeps its characters";
  EXPECT_EQ(GlobalEvents::Of(level.engine.Get()).WeatherUniqueId, weather);
  EXPECT_NE(PlayerConverter::Instance(level.engine.Get()), nullptr);
}

TEST(LevelPlayTest, AFriendKilledOnItsWayToSafetyLosesTheLevelAlsoOnceItsBodyIsGone) {
  LevelFixture level("Friends");
  level.engine.Step();
  PlayerConverter& player = level.Player();
  // Waiting for the tag lets the player finish first, so the friends are already walking when one
  // is killed.
  ASSERT_TRUE(level.StepUntil([&] { return player.GameStoppedTag; }));
  auto& f1 = level.Get<EnemyInfo>("Friend1");
  auto* walking = static_cast<FriendConverter*>(f1.Entity());
  ASSERT_TRUE(walking->MoveTo.has_value()) << "on its way to safety";
  f1.DamageEnemy(100, false, nullptr);
  EXPECT_EQ(level.heard.failed, 1);
  Destroy(&walking->GetSceneObject());  // its body removed, as after the disappear time
  // Gives the other three time to arrive. The dead friend's record outlives its body, so the level
  // stays lost after the body is gone.
  level.engine.Advance(30);
  EXPECT_EQ(level.heard.finished, 0) << "the other friends' arrival does not win a lost level";
  EXPECT_EQ(EntityManager::Friends(level.engine.Get()).size(), 4u) << "the record stays until the level's clean-up";
}

TEST(LevelPlayTest, APlayerTemplateThatMakesNoPlayerIsReportedOnceNotRemadeEveryFrame) {
  TempDir content;
  // Works on a copy so that the shared fixtures keep their own player template. The folder is
  // declared before the level and therefore outlives it.
  std::filesystem::copy(TestEngine::Fixtures() / "levels", content.Path(), std::filesystem::copy_options::recursive);
  std::ofstream(content.Path() / "templates" / "Player.json") << R"({"name": "Player"})";
  LevelFixture level("Walk", content.Path());
  // Over 30 frames, a retry in each frame would repeat the report and the level start many times;
  // one of each is expected.
  level.engine.Step(30);
  EXPECT_EQ(PlayerConverter::Instance(level.engine.Get()), nullptr);
  EXPECT_EQ(level.engine.Log().Matching("made no PlayerConverter").size(), 1u);
  EXPECT_EQ(level.heard.started, 1) << "one player made for the level, not one a frame";
}
