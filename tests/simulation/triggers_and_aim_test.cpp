// The player's trigger volume, killer volumes, taps turned into shots, and the turn toward enemies.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "platform/content/resources.h"
#include "platform/input/input.h"
#include "platform/instantiate.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/human_converter.h"
#include "simulation/killer_trigger.h"
#include "simulation/look_at_enemies_system.h"
#include "simulation/player_converter.h"
#include "simulation/player_trigger.h"
#include "simulation/shoot_system.h"
#include "support/test_engine.h"

namespace {
// Runs spawned characters, trigger volumes and taps in a small world with a flat ground, and
// judges them by the events they raise. The handlers are free functions, so what they record lives
// in globals that the fixture clears before each test and that tests clear again between cases.
// Tests place objects, step the engine so that physics and systems notice them, then move
// something or queue a tap and step again before checking. Taps are handled in a later step, not
// when queued.
int g_failed = 0;
void OnFailed() { ++g_failed; }
std::vector<std::pair<Vector3, bool>> g_shots;
// Keeps the hit as a plain flag, true when the shot struck something, so nothing refers to the
// event's argument after the call.
void OnShot(Vector3 p, const RaycastHit& hit) { g_shots.emplace_back(p, static_cast<bool>(hit)); }

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_failed = 0;
    g_shots.clear();
    GlobalEvents::Of(engine.Get()).OnLevelFailed.Subscribe<&OnFailed>();
    GlobalEvents::Of(engine.Get()).OnShootInPoint.Subscribe<&OnShot>();
    GlobalEvents::Of(engine.Get()).SetGamePaused(false);
    SceneObject* ground = SceneObject::Create(engine.Get(), "Ground");
    // Half the box's height of 1 below zero, which puts its top at y = 0, where the characters are
    // spawned.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
  }
  // The engine is a member and still exists here, so the handlers can be removed from its events.
  void TearDown() override {
    GlobalEvents::Of(engine.Get()).OnLevelFailed.Unsubscribe<&OnFailed>();
    GlobalEvents::Of(engine.Get()).OnShootInPoint.Unsubscribe<&OnShot>();
  }
  // The name must be that of a loadable template, as the result is dereferenced unchecked. Yaw is
  // in degrees: 180 turns a character to face back along z, toward the player or camera.
  SceneObject* Spawn(const char* name, Vector3 at, float yaw = 0) {
    SceneObject* o = Instantiate(*engine.Get().GetResources().LoadTemplate(name));
    o->GetTransform().SetPositionAndRotation(at, Math::Euler({0, yaw, 0}));
    return o;
  }
  Camera& MainCamera(Vector3 at) {
    SceneObject* o = SceneObject::Create(engine.Get(), "Main Camera");
    o->GetTransform().SetPosition(at);
    auto* c = o->AddComponent<Camera>();
    // Camera::Main is used later to find this camera again.
    c->isMain = true;
    return *c;
  }
  TestEngine engine;
};
}  // namespace

TEST_F(WorldTest, AnEnemyReachingThePlayerFailsTheLevelOnceUntilResurrected) {
  SceneObject* player = Spawn("Player", {0, 0, 0});
  SceneObject* enemy = Spawn("Enemy", {0, 0, 6}, 180);
  engine.Step(3);
  EXPECT_EQ(g_failed, 0) << "the ground does not touch the player's volume";
  EnemyConverter* entity = enemy->GetComponentInChildren<EnemyConverter>();
  entity->MoveTo = MoveTo{enemy->GetTransform().Position(), player->GetTransform().Position(), {0, 0, -1}};
  // No registry runs here: walk the enemy by hand as the movement system would.
  for (int i = 0; i < 400 && g_failed == 0; ++i) {
    enemy->GetTransform().Translate({0, 0, -2.0f * engine.FrameTime()});
    engine.Step();
  }
  EXPECT_EQ(g_failed, 1);
  // Taken out of the volume and given frames to register the exit, so that coming back counts as a
  // new entry.
  enemy->GetTransform().SetPosition({0, 0, 6});
  engine.Step(3);
  enemy->GetTransform().SetPosition({0, 0, 0.2f});
  engine.Step(3);
  EXPECT_EQ(g_failed, 1) << "a second entry does not fail the level again";
  GlobalEvents::Of(engine.Get()).OnResurrectPlayer.Raise();
  enemy->GetTransform().SetPosition({0, 0, 6});
  engine.Step(3);
  enemy->GetTransform().SetPosition({0, 0, 0.2f});
  engine.Step(3);
  EXPECT_EQ(g_failed, 2) << "after a resurrection the next entry fails again";
}

TEST_F(WorldTest, AKillerVolumeKillsCharactersThatLeaveIt) {
  SceneObject* volume = SceneObject::Create(engine.Get(), "Cliff Edge");
  volume->GetTransform().SetPosition({0, 1, 0});
  volume->AddComponent<RigidBody>()->SetIsKinematic(true);
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  // Centred at y = 1, the box spans -3 to 3 along x and z and -1 to 3 in height, so the enemy
  // starts inside and z = 10 is well outside.
  box->SetSize({6, 4, 6});
  volume->AddComponent<KillerTrigger>();
  EnemyInfo* enemy = Spawn("Enemy", {0, 0, 0})->GetComponent<EnemyInfo>();
  // Gives physics frames to see the enemy inside, since an exit needs an earlier overlap, and
  // shows that being inside does no harm.
  engine.Step(5);
  EXPECT_GT(enemy->HitPoints(), 0);
  enemy->GetTransform().SetPosition({0, 0, 10});
  engine.Step(5);
  EXPECT_LE(enemy->HitPoints(), 0) << "thrown out of the volume: killed";
  EXPECT_TRUE(enemy->Entity()->IsDead);
}

TEST_F(WorldTest, TapsFireAtMostOncePerAttackDelayOfRealTime) {
  MainCamera({0, 1.6f, -5});
  EntityManager::Init(engine.Get());
  engine.Step();
  const float delay = GameDataManager::Instance(engine.Get())->AttackDelay;
  const Vector2 centre(engine.Get().ScreenWidth() / 2.0f, engine.Get().ScreenHeight() / 2.0f);
  struct Case {
    float timeScale;
  };
  // At scale 0.25, a delay counted in scaled time would see only a quarter of the wait before the
  // third tap and drop it.
  for (Case c : {Case{1}, Case{0.25f}}) {
    g_shots.clear();
    Time::SetTimeScale(engine.Get(), c.timeScale);
    // Puts the previous case's last shot more than a full delay behind, so the first tap is free
    // to fire.
    engine.Advance(delay + 0.1f);
    Input::QueueTap(engine.Get(), centre);
    engine.Step();
    engine.Advance(0.1f);
    Input::QueueTap(engine.Get(), centre);
    engine.Step();
    EXPECT_EQ(g_shots.size(), 1u) << "a tap 0.1 s after a shot is dropped, time scale " << c.timeScale;
    engine.Advance(delay);
    Input::QueueTap(engine.Get(), centre);
    engine.Step();
    EXPECT_EQ(g_shots.size(), 2u) << "a lowered time scale does not slow the rate of fire";
  }
  Time::SetTimeScale(engine.Get(), 1);
  // Empty sky: the point 20 units along the ray and an empty hit.
  ASSERT_FALSE(g_shots.empty());
  // The camera has not moved since the last shot, so this rebuilds the ray that shot used.
  const Ray ray = Camera::Main(engine.Get())->ScreenPointToRay(centre);
  EXPECT_NEAR(glm::length(g_shots.back().first - ray.GetPoint(ShootSystem::MISS_DISTANCE)), 0, 1e-3f);
  EXPECT_FALSE(g_shots.back().second);

  g_shots.clear();
  engine.Advance(delay + 0.1f);
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  Input::QueueTap(engine.Get(), centre);
  engine.Step();
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  Input::QueueTap(engine.Get(), centre);
  engine.Step();
  EXPECT_EQ(g_shots.size(), 1u) << "a paused tap is ignored and does not count as the last shot";
}

TEST_F(WorldTest, ATapOnACharacterHitsIt) {
  Camera& camera = MainCamera({0, 1.6f, -5});
  EntityManager::Init(engine.Get());
  SceneObject* enemy = Spawn("Enemy", {0, 0, 3}, 180);
  engine.Step(2);
  const Vector3 head = enemy->GetComponentInChildren<EnemyConverter>()->GetHeadTransform().Position();
  const Vector3 screen = camera.WorldToScreenPoint(head);
  engine.Advance(1);
  Input::QueueTap(engine.Get(), {screen.x, screen.y});
  engine.Step();
  ASSERT_EQ(g_shots.size(), 1u);
  EXPECT_TRUE(g_shots[0].second);
  // The shot lands on the body's surface, not on the pivot inside the head, so some distance is
  // allowed.
  EXPECT_LT(glm::length(g_shots[0].first - head), 0.3f);
}

TEST_F(WorldTest, ATapThroughOneJustKilledAndStillStandingHitsTheLivingBehind) {
  Camera& camera = MainCamera({0, 1.6f, -5});
  EntityManager::Init(engine.Get());
  SceneObject* front = Spawn("Enemy", {0, 0, 3}, 180);
  SceneObject* behind = Spawn("Enemy", {0, 0, 5}, 180);
  engine.Step(2);
  engine.Advance(1);
  // Killed after the wait and with no step before the tap, so the body has had no time to fall out
  // of the line of fire.
  front->GetComponent<EnemyInfo>()->DamageEnemy(100, false, nullptr);
  const Vector3 head = behind->GetComponentInChildren<EnemyConverter>()->GetHeadTransform().Position();
  const Vector3 screen = camera.WorldToScreenPoint(head);
  Input::QueueTap(engine.Get(), {screen.x, screen.y});
  engine.Step();
  ASSERT_EQ(g_shots.size(), 1u);
  EXPECT_TRUE(g_shots[0].second);
  // The front enemy stands 2 units nearer the camera, so a hit on it would be far outside this
  // tolerance.
  EXPECT_LT(glm::length(g_shots[0].first - head), 0.3f) << "the shot goes at the one behind";
}

TEST_F(WorldTest, ATapJustBesideAnEnemyAimsAtItButOneBesideAFriendDoesNot) {
  Camera& camera = MainCamera({0, 1.6f, -5});
  EntityManager::Init(engine.Get());
  struct Case {
    const char* character;
    float x;
    // Whether the shot must report a hit. Both taps fire, so the number of shots alone cannot tell
    // the cases apart.
    bool aimed;
  } cases[] = {{"Enemy", -3, true}, {"Friend", 3, false}};
  for (const Case& c : cases) {
    SceneObject* who = Spawn(c.character, {c.x, 0, 3}, 180);
    engine.Step(2);
    g_shots.clear();
    // A finger's width to the side of the head, where nothing of the character is.
    const Vector3 head = who->GetComponentInChildren<HumanConverter>()->GetHeadTransform().Position();
    const Vector3 beside = camera.WorldToScreenPoint(head + Vector3(0.3f, 0.25f, 0));
    // Lets the previous case's shot fall a second behind, as a tap within the attack delay would
    // be dropped.
    engine.Advance(1);
    Input::QueueTap(engine.Get(), {beside.x, beside.y});
    engine.Step();
    ASSERT_EQ(g_shots.size(), 1u) << c.character;
    EXPECT_EQ(g_shots[0].second, c.aimed) << c.character;
    if (c.aimed) {
      EXPECT_LT(glm::length(g_shots[0].first - head), 0.45f) << "the shot goes at the enemy";
    }
  }
}

TEST_F(WorldTest, ThePlayerTurnsTowardTheNearestEnemyAtASpeedSetByItsDistance) {
  EntityManager::Init(engine.Get());
  SceneObject* player = Spawn("Player", {0, 0, 0});
  engine.Step();
  struct Case {
    float angle;
    float distance;
    float degreesPerSecond;
  };
  // Five degrees off is close enough that the player does not turn at all; at 30 degrees a nearer
  // enemy is turned to faster.
  for (Case c : {Case{5, 10, 0}, Case{30, 12, 1}, Case{30, 2, 8.2f}}) {
    EntityManager::CleanUp(engine.Get());
    player->GetTransform().SetRotation(Math::Identity());
    // Set by hand, as no way point brings the player into a battle here.
    PlayerConverter::Instance(engine.Get())->InBattle = true;
    // Forward swung about the vertical axis: 30 degrees at distance 2 puts the enemy at about (1,
    // 0, 1.73).
    const Vector3 dir = Math::AngleAxis(c.angle, Math::Up) * Vector3(0, 0, 1);
    SceneObject* enemy = Spawn("Enemy", Vector3(0, 0, 0) + dir * c.distance, 180);
    engine.Step();
    // The head pivot is at about the player's eye height, so the distance is about the ground one.
    const Vector3 before = player->GetTransform().Forward();
    engine.Step(10);
    const float turned = Math::Angle(before, player->GetTransform().Forward());
    // Ten frames of turning: with frames of 1/60 s, 8.2 degrees a second gives about 1.37 degrees,
    // give or take 0.35.
    const float expected = c.degreesPerSecond * 10 * engine.FrameTime();
    EXPECT_NEAR(turned, expected, 0.25f * expected + 0.01f) << c.angle << " degrees at " << c.distance;
    // Removed before the next case, or the enemy at 10 would be nearer than the next one at 12.
    Destroy(enemy);
    engine.Step();
  }
}
