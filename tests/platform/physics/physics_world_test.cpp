/*
 * Checks the physics world from outside: falling and sleeping, collision and trigger notices,
 * casts, layers, forces, transforms, plane floors and joints. A typical test makes its own
 * TestEngine, builds a scene with the helpers, advances time and then reads transforms,
 * velocities, casts or recorded notices. Expected values come from simple mechanics, with
 * tolerances that leave room for motion worked out in steps. Where a change is meant to act at
 * once, the test reads the result without advancing; where it counts from the next step, it
 * advances first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_scene.h"
#include "platform/content/resources.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace {
int LayerOf(Engine& engine, const char* name) { return PhysicsLayers::NameToLayer(engine, name); }
}  // namespace

TEST(PhysicsWorld, BodyFallsUnderGravityAndRestsOnTheGround) {
  TestEngine engine;
  MakeGround(engine.Get());
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 5, 0));
  auto* body = ball->GetComponent<RigidBody>();

  engine.Advance(0.5f);
  const float afterHalfSecond = ball->GetTransform().Position().y;
  // Half a second of free fall covers 0.5 * 9.81 * 0.25 = 1.23, so the ball should be near 3.77.
  // The tolerance allows for the fall being summed step by step.
  EXPECT_NEAR(afterHalfSecond, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_LT(body->Velocity().y, -4.0f);

  // The ball's centre has 4.5 to fall in all, which takes just under a second. The rest of the
  // time is for settling at its radius, 0.5, above the ground.
  engine.Advance(3);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(body->Velocity()), 0, 0.05f);
}

TEST(PhysicsWorld, ABodyAtRestSleepsAlsoAfterASpellAsKinematic) {
  TestEngine engine;
  MakeGround(engine.Get());
  // Both balls live in one engine, so they are set six units apart and cannot touch.
  for (bool wasKinematic : {false, true}) {
    SceneObject* ball = MakeBall(engine.Get(), wasKinematic ? "Held" : "Free", Vector3(wasKinematic ? 3 : -3, 2, 0));
    auto* body = ball->GetComponent<RigidBody>();
    if (wasKinematic) {
      // While held, the ball stays at y 2. Once let go it has to fall, settle and fall asleep just
      // as the free one does, so nothing of the kinematic spell may keep it awake.
      body->SetIsKinematic(true);
      engine.Step(5);
      body->SetIsKinematic(false);
    }
    engine.Advance(5);
    EXPECT_TRUE(body->IsSleeping()) << (wasKinematic ? "a body let go after being held" : "a free body");
    // No step runs between the push and the check: the impulse itself has to wake the body, not
    // the next step.
    body->AddForce(Vector3(0, 50, 0), ForceMode::Impulse);
    EXPECT_FALSE(body->IsSleeping()) << "a push wakes it";
  }
}

// A ball asleep on a block: the block a collider of the ball's body, a static collider, or a body of
// its own. The block goes, whichever way, and the ball falls to the ground.
TEST(PhysicsWorld, ASleepingBodyThatLosesWhatItLiesOnFalls) {
  enum class Block { OfTheBallsBody, Static, ABodyOfItsOwn };
  struct Way {
    const char* name;
    void (*takeAway)(SceneObject& block);
  };
  // Each way is a lambda without captures, so it converts to the plain function pointer in Way.
  const Way ways[] = {
      {"collider disabled", [](SceneObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"collider destroyed", [](SceneObject& b) { Destroy(b.GetComponent<BoxCollider>()); }},
      {"object destroyed", [](SceneObject& b) { Destroy(&b); }},
  };
  const std::pair<Block, const char*> blocks[] = {
      {Block::OfTheBallsBody, "the ball's own block"}, {Block::Static, "a static block"}, {Block::ABodyOfItsOwn, "a block body"}};
  for (const auto& [kind, kindName] : blocks)
    for (const Way& way : ways) {
      const std::string name = std::string(kindName) + ", " + way.name;
      TestEngine engine;
      MakeGround(engine.Get());
      SceneObject* ball = SceneObject::Create(engine.Get(), "Ball");
      ball->GetTransform().SetPosition(Vector3(0, 1.5f, 0));
      ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
      SceneObject* block = SceneObject::Create(engine.Get(), "Block");
      // The parent is set before the world position, so the block ends up centred at y 0.5 whether
      // or not it hangs below the ball.
      if (kind == Block::OfTheBallsBody) block->GetTransform().SetParent(&ball->GetTransform());
      block->GetTransform().SetPosition(Vector3(0, 0.5f, 0));
      block->AddComponent<BoxCollider>()->SetSize(Vector3(1));
      if (kind == Block::ABodyOfItsOwn) block->AddComponent<RigidBody>();
      // Added after the block is in place. When the block is a child of the ball and has no body
      // of its own, its collider belongs to this body, and block and ball then rest on the ground
      // as one.
      ball->AddComponent<RigidBody>();
      engine.Advance(4);
      // The ball must be asleep here, or its later fall would not show that losing the support
      // wakes it. The block spans y 0 to 1, so a ball of radius 0.5 on top of it has its centre at
      // 1.5.
      ASSERT_TRUE(ball->GetComponent<RigidBody>()->IsSleeping()) << name;
      ASSERT_NEAR(ball->GetTransform().Position().y, 1.5f, 0.05f) << name;

      way.takeAway(*block);
      // A fall of one unit takes about 0.45 s, so two seconds are ample. A ball left asleep would
      // still hang at 1.5.
      engine.Advance(2);
      EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f) << name << ": the ball lies on the ground";
    }
}

TEST(PhysicsWorld, ABodyAsleepKeepsNoPairsThatItsBoundsFoundWhileItMoved) {
  // A ball dropped beside one at rest: as it falls, its bounds reach ahead of it and over the other
  // ball. Both asleep, 20 cm apart, each meets the ground alone.
  TestEngine engine;
  MakeGround(engine.Get());
  SceneObject* resting = MakeBall(engine.Get(), "Resting", Vector3(0, 0.5f, 0));
  SceneObject* dropped = MakeBall(engine.Get(), "Dropped", Vector3(-1.2f, 3, 0));
  // The highest count over the fall is kept, because the bounds of the two balls overlap only for
  // part of it.
  int most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    most = std::max(most, PhysicsWorld::Of(engine.Get()).Stats().pairs);
  }
  // Three pairs are each ball with the ground plus the two balls with each other. Without this
  // check the final count of two would prove nothing, since the extra pair might never have
  // existed.
  ASSERT_EQ(most, 3) << "falling, the dropped ball's bounds reach the other";
  engine.Advance(4);
  ASSERT_TRUE(resting->GetComponent<RigidBody>()->IsSleeping());
  ASSERT_TRUE(dropped->GetComponent<RigidBody>()->IsSleeping());
  EXPECT_NEAR(dropped->GetTransform().Position().y, 0.5f, 0.01f);
  // Only the two pairs with the ground are left. The pair of balls has to go although both bodies
  // are asleep by now.
  EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().pairs, 2);
}

TEST(PhysicsWorld, CollisionEnterComesOnceWithContactAndOtherCollider) {
  TestEngine engine;
  SceneObject* ground = MakeGround(engine.Get());
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 2, 0));
  auto* onBall = ball->AddComponent<NoticeRecorder>();
  auto* onGround = ground->AddComponent<NoticeRecorder>();

  engine.Advance(3);
  // The ball lies on the ground for most of the three seconds, yet the lasting contact may not be
  // announced again.
  ASSERT_EQ(onBall->collisions.size(), 1u);
  const auto& hit = onBall->collisions[0];
  EXPECT_EQ(hit.other, ground->GetComponent<Collider>());
  EXPECT_EQ(hit.otherObject, ground);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 0.01f);  // out of the ground, toward the ball
  // The contact is told from the side of the object that hears it, so thisCollider is the ball's
  // own and hit.other is the ground's.
  EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<Collider>());

  ASSERT_EQ(onGround->collisions.size(), 1u);
  EXPECT_EQ(onGround->collisions[0].otherObject, ball);
  // The same contact with its normal turned round: on either side it points from the other
  // collider toward the object that is told.
  EXPECT_NEAR(onGround->collisions[0].contacts[0].normal.y, -1, 0.01f);
}

TEST(PhysicsWorld, EachSideOfACollisionHearsItsVelocityAgainstTheOtherFromBeforeTheStep) {
  TestEngine engine;
  MakeGround(engine.Get());
  // Gravity is off for these balls, so they keep their launch velocity until they meet something.
  // The recorder is returned because the notices are what the test reads.
  auto launch = [&engine](const char* name, const Vector3& at, const Vector3& velocity) {
    SceneObject* ball = MakeBall(engine.Get(), name, at, 0.25f);
    auto* body = ball->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity(velocity);
    return ball->AddComponent<NoticeRecorder>();
  };
  // Two balls meeting head on over the ground, a third flying elsewhere, and one dropped on the ground.
  NoticeRecorder* left = launch("Left", Vector3(-2, 3, 0), Vector3(3, 0, 0));
  NoticeRecorder* right = launch("Right", Vector3(2, 3, 0), Vector3(-2, 0, 0));
  // Touches nothing. Its velocity lies along z, so it would stand out if it were mixed into the
  // notices of the other balls.
  launch("Elsewhere", Vector3(0, 3, 8), Vector3(0, 0, 4));
  SceneObject* dropped = MakeBall(engine.Get(), "Dropped", Vector3(6, 1.25f, 0), 0.25f);
  auto* onDropped = dropped->AddComponent<NoticeRecorder>();

  // Left and Right have 3.5 between their surfaces and close at 5 per second, so they meet after
  // 0.7 s, well within this time.
  engine.Advance(1.0f);
  ASSERT_EQ(left->collisions.size(), 1u);
  ASSERT_EQ(right->collisions.size(), 1u);
  // The value is the hearer's velocity minus the other's: 3 - (-2) = 5 for Left and -2 - 3 = -5
  // for Right. Velocities taken after the collision was resolved would no longer give these
  // numbers.
  EXPECT_NEAR(glm::distance(left->collisions[0].relativeVelocity, Vector3(5, 0, 0)), 0, 0.05f);
  EXPECT_NEAR(glm::distance(right->collisions[0].relativeVelocity, Vector3(-5, 0, 0)), 0, 0.05f);
  // A fall of a metre onto the ground: about 4.4 m/s down, a step's gravity short of it at most.
  ASSERT_EQ(onDropped->collisions.size(), 1u);
  const Vector3 fall = onDropped->collisions[0].relativeVelocity;
  EXPECT_NEAR(fall.x, 0, 0.01f);
  // The ground does not move, so this is the ball's own velocity at the landing, and its sign
  // stays negative.
  EXPECT_NEAR(fall.y, -std::sqrt(2 * 9.81f), 0.25f);
}

TEST(PhysicsWorld, AStaticColliderMovedOntoASleepingBodyTouchesIt) {
  TestEngine engine;
  MakeGround(engine.Get());
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 0.5f, 0));
  auto* onBall = ball->AddComponent<NoticeRecorder>();
  SceneObject* wall = MakeBox(engine.Get(), "Wall", Vector3(5, 0.5f, 0), Vector3(1));
  engine.Advance(4);
  ASSERT_TRUE(ball->GetComponent<RigidBody>()->IsSleeping());
  // Drops the notice of the ball touching the ground, so that what is counted below can only come
  // from the wall.
  onBall->collisions.clear();

  // The near face of the wall comes to x 0.4, while the ball reaches to x 0.5. Nothing but the
  // wall's transform changes, and the ball is still asleep.
  wall->GetTransform().SetPosition(Vector3(0.9f, 0.5f, 0));  // overlapping the ball by a few centimetres
  engine.Advance(0.1f);
  ASSERT_EQ(onBall->collisions.size(), 1u) << "static colliders rest, but one that moves is tested that step";
  EXPECT_EQ(onBall->collisions[0].otherObject, wall);
}

TEST(PhysicsWorld, NoticesOfAChildColliderAlsoReachTheBodysObject) {
  TestEngine engine;
  MakeGround(engine.Get());
  SceneObject* root = SceneObject::Create(engine.Get(), "Root");
  root->GetTransform().SetPosition(Vector3(0, 2, 0));
  SceneObject* part = SceneObject::Create(engine.Get(), "Part", &root->GetTransform());
  // The part's centre starts at y 1.5, half a unit below the root. With a radius of 0.25 it comes
  // to rest at 0.25, which leaves the root at 0.75.
  part->GetTransform().SetLocalPosition(Vector3(0, -0.5f, 0));
  part->AddComponent<SphereCollider>()->SetRadius(0.25f);
  // The body comes after the child's collider, so it has to take in a collider that already
  // exists. The root has no collider itself; what it hears comes through the part.
  root->AddComponent<RigidBody>();
  auto* onRoot = root->AddComponent<NoticeRecorder>();
  auto* onPart = part->AddComponent<NoticeRecorder>();

  // Checked before time advances: the collider belongs to the body as soon as both exist.
  EXPECT_EQ(part->GetComponent<Collider>()->AttachedRigidbody(), root->GetComponent<RigidBody>());
  engine.Advance(2);
  EXPECT_EQ(onRoot->collisions.size(), 1u);
  EXPECT_EQ(onPart->collisions.size(), 1u);
  // The body moved the root; the part rests on the ground below it.
  EXPECT_NEAR(root->GetTransform().Position().y, 0.75f, 0.05f);
}

TEST(PhysicsWorld, TriggerEnterAndLeaveComeOnceEach) {
  enum class Leave { MovesOut, ColliderDisabled, ObjectDeactivated, ObjectDestroyed };
  // A new engine for each way of leaving, so that no notice carries over from one to the next.
  for (Leave leave : {Leave::MovesOut, Leave::ColliderDisabled, Leave::ObjectDeactivated, Leave::ObjectDestroyed}) {
    SCOPED_TRACE(static_cast<int>(leave));
    TestEngine engine;
    SceneObject* zone = MakeBox(engine.Get(), "Zone", Vector3(0, 0, 5), Vector3(2, 2, 2));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* inZone = zone->AddComponent<NoticeRecorder>();
    SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 0, 0), 0.25f);
    auto* onBall = ball->AddComponent<NoticeRecorder>();
    auto* body = ball->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    // The zone reaches from z 4 to 6. At 5 per second a ball of radius 0.25 touches it after 0.75
    // s, is at its centre after 1 s and is clear of it after 1.25 s.
    body->SetVelocity(Vector3(0, 0, 5));

    engine.Advance(1.0f);  // inside now
    ASSERT_EQ(inZone->triggerLog, std::vector<std::string>{"enter Ball"});
    EXPECT_EQ(onBall->triggerLog, std::vector<std::string>{"enter Zone"});
    // In the last three cases the ball is inside when its collider stops counting, so the exit
    // cannot come from movement out of the zone and has to come from the removal.
    switch (leave) {
      case Leave::MovesOut: engine.Advance(1.0f); break;
      case Leave::ColliderDisabled: ball->GetComponent<Collider>()->SetEnabled(false); break;
      case Leave::ObjectDeactivated: ball->SetActive(false); break;
      case Leave::ObjectDestroyed: Destroy(ball); break;
    }
    engine.Advance(1.0f);
    // The recorder reads the name through the collider it is given, so even for the destroyed ball
    // the collider and its object must still be readable when the exit is told. The further second
    // would also show an exit told twice.
    EXPECT_EQ(inZone->triggerLog, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_TRUE(inZone->collisions.empty());
  }
}

TEST(PhysicsWorld, TriggerTakesNoPartInCollisionsAndCastsSkipItUnlessAsked) {
  TestEngine engine;
  MakeGround(engine.Get());
  SceneObject* zone = MakeBox(engine.Get(), "Zone", Vector3(0, 2, 0), Vector3(2, 1, 2));
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 4, 0), 0.25f);
  // The zone fills y 1.5 to 2.5, right in the path of the fall. The ball needs about 0.9 s to
  // reach the ground at 0.25.
  engine.Advance(2);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.05f);  // fell through the zone

  RaycastHit hit;
  // The ray runs at y 2 toward the zone's face at x 1. The ball already lies on the ground, far
  // below the ray, so the zone is all it can hit.
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(3, 2, 0), Vector3(-1, 0, 0)}, 10, Physics::ALL_LAYERS, hit, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider, zone->GetComponent<Collider>());
  // The same ray without the last argument, so the default has to leave triggers out.
  EXPECT_FALSE(Physics::Raycast(engine.Get(), Ray{Vector3(3, 2, 0), Vector3(-1, 0, 0)}, 10, Physics::ALL_LAYERS, hit));
  // The hit still held the zone from the cast before; a miss has to clear it rather than leave the
  // old result.
  EXPECT_FALSE(hit);
}

namespace {
// Hears trigger overlaps only.
struct EnterLog : Component {
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetSceneObject().Name()); }
};
}  // namespace

TEST(PhysicsWorld, ATriggerOverlapsOnlyWhereAComponentHearsItFromTheStepAfterOneComes) {
  // A ball held still inside a zone: neither hears the overlap until a listener comes onto one.
  for (const bool onZone : {true, false}) {
    SCOPED_TRACE(onZone ? "a listener on the zone" : "a listener on the ball");
    TestEngine engine;
    SceneObject* zone = MakeBox(engine.Get(), "Zone", Vector3(0, 2, 0), Vector3(2, 1, 2));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 2, 0), 0.25f);
    // Kinematic, so gravity cannot carry the ball out of the zone while nobody listens.
    ball->GetComponent<RigidBody>()->SetIsKinematic(true);
    engine.Advance(0.2f);
    EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().triggerPairs, 0) << "no overlap that nobody hears";
    auto* log = (onZone ? zone : ball)->AddComponent<EnterLog>();
    // One fixed step after the listener came. Neither object has moved, so the overlap has to be
    // found where it already was, without a fresh entry.
    engine.Advance(Time::FixedDeltaTime(engine.Get()));
    EXPECT_EQ(log->entered, std::vector<std::string>{onZone ? "Ball" : "Zone"});
  }
}

TEST(PhysicsWorld, CastsRespectTheMaskAndSeeALayerChangeAtOnce) {
  TestEngine engine;
  const int enemy = LayerOf(engine.Get(), "Enemy"), hitEnemy = LayerOf(engine.Get(), "HitEnemy");
  SceneObject* near = MakeBox(engine.Get(), "Near", Vector3(0, 0, 5), Vector3(1), enemy);
  SceneObject* far = MakeBox(engine.Get(), "Far", Vector3(0, 0, 10), Vector3(1), hitEnemy);
  // Brings both boxes into the world before the first cast. No further step runs in this test, so
  // the later layer changes have to reach the casts directly.
  engine.Step();
  const Ray ray{Vector3(0, 0, 0), Vector3(0, 0, 1)};
  RaycastHit hit;

  ASSERT_TRUE(Physics::Raycast(engine.Get(), ray, 100, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(hit.transform, &near->GetTransform());
  // The box is centred at z 5 and one deep, so its near face is at 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // The box has a collider but no body, and the hit says so with null.
  EXPECT_EQ(hit.rigidbody, nullptr);

  // A mask holds one bit for each layer. Near is on another layer here, so the ray passes through
  // it and finds Far.
  ASSERT_TRUE(Physics::Raycast(engine.Get(), ray, 100, 1u << hitEnemy, hit));
  EXPECT_EQ(hit.transform, &far->GetTransform());
  // Far begins at z 9.5, so a ray of length 8 ends before it.
  EXPECT_FALSE(Physics::Raycast(engine.Get(), ray, 8, 1u << hitEnemy, hit));  // beyond the maximum distance

  near->SetLayer(hitEnemy);
  ASSERT_TRUE(Physics::SphereCast(engine.Get(), ray, 0.05f, hit, 100, 1u << hitEnemy));
  EXPECT_EQ(hit.transform, &near->GetTransform());
  // The distance is how far the sphere's centre travels until its surface touches: 4.5 - 0.05 =
  // 4.45.
  EXPECT_NEAR(hit.distance, 4.45f, 0.02f);
  near->SetLayer(enemy);
  ASSERT_TRUE(Physics::SphereCast(engine.Get(), ray, 0.05f, hit, 100, 1u << hitEnemy));
  EXPECT_EQ(hit.transform, &far->GetTransform());
  // Cast the opposite way with no mask given: both boxes are behind the origin and must not be
  // found.
  EXPECT_FALSE(Physics::SphereCast(engine.Get(), Ray{ray.origin, -ray.direction}, 0.05f, hit, 100));
}

TEST(PhysicsWorld, LayerMatrixDecidesWhatCollidesAndALayerChangeCountsFromTheNextStep) {
  TestEngine engine;
  const int bullet = LayerOf(engine.Get(), "Bullet");
  MakeGround(engine.Get(), bullet);
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 1, 0), 0.25f, bullet);  // Bullet does not meet Bullet
  engine.Advance(0.6f);
  // In 0.6 s the ball falls about 1.77, from 1 to roughly -0.77, straight through a ground on its
  // own layer.
  EXPECT_LT(ball->GetTransform().Position().y, 0);

  ball->GetTransform().SetPosition(Vector3(0, 1, 0));
  // Clears the speed gained in the first fall, so the second one starts from rest.
  ball->GetComponent<RigidBody>()->SetVelocity(Vector3(0));
  // The ground stays on Bullet. The ball alone changes to layer 0, which does collide with it.
  ball->SetLayer(0);
  engine.Advance(1.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.05f);
}

TEST(PhysicsWorld, ContinuousDetectionKeepsAFastSmallSphereFromPassingAThinWall) {
  // A static wall and one with a kinematic body are both tried, since the sweep has to stop at
  // either.
  for (bool heldWall : {false, true})
  for (CollisionDetectionMode mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous,
                                      CollisionDetectionMode::ContinuousDynamic,
                                      CollisionDetectionMode::ContinuousSpeculative}) {
    SCOPED_TRACE(std::string(heldWall ? "a kinematic wall, mode " : "a static wall, mode ") +
                 std::to_string(static_cast<int>(mode)));
    TestEngine engine;
    SceneObject* wall = MakeBox(engine.Get(), "Wall", Vector3(0, 0, 5), Vector3(4, 4, 0.05f));
    if (heldWall) wall->AddComponent<RigidBody>()->SetIsKinematic(true);
    SceneObject* shot = MakeBall(engine.Get(), "Shot", Vector3(0, 0, 0), 0.05f);
    auto* body = shot->GetComponent<RigidBody>();
    body->SetMass(0.001f);
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(mode);
    // The ball overlaps the wall along only 0.15 of its path, the wall's 0.05 plus its own
    // diameter of 0.1. At speed 50 that lasts 3 ms, so longer steps can put it before the wall in
    // one and behind it in the next. Unhindered it would travel 25 in the time given.
    body->SetVelocity(Vector3(0, 0, 50));
    engine.Advance(0.5f);
    // Discrete mode is expected to go through. If it ever stopped at the wall, the speed or the
    // thickness would no longer put the other modes to the test.
    if (mode == CollisionDetectionMode::Discrete) EXPECT_GT(shot->GetTransform().Position().z, 5);  // the fault shown
    else EXPECT_LT(shot->GetTransform().Position().z, 5);
  }
}

TEST(PhysicsWorld, ExplosionPushesPiecesOutwardFallingOffWithDistance) {
  TestEngine engine;
  const Vector3 centre(0, 0, 0);
  SceneObject* close = MakeBall(engine.Get(), "Close", Vector3(0.5f, 0, 0), 0.1f);
  SceneObject* farther = MakeBall(engine.Get(), "Farther", Vector3(0, 0, -1.5f), 0.1f);
  SceneObject* outside = MakeBall(engine.Get(), "Outside", Vector3(0, 0, 3), 0.1f);
  SceneObject* lifted = MakeBall(engine.Get(), "Lifted", Vector3(-1, 0, 0), 0.1f);
  // Without gravity, the upward speed of Lifted can only come from the explosion.
  for (SceneObject* o : {close, farther, outside, lifted}) o->GetComponent<RigidBody>()->SetUseGravity(false);
  engine.Step();

  for (SceneObject* o : {close, farther, outside}) o->GetComponent<RigidBody>()->AddExplosionForce(10, centre, 2, 0, ForceMode::Impulse);
  // The fourth argument is 1 here and 0 for the others; it is what adds the upward part to the
  // push.
  lifted->GetComponent<RigidBody>()->AddExplosionForce(10, centre, 2, 1, ForceMode::Impulse);

  // Read without a step in between, because an impulse changes the velocity at once.
  const Vector3 vClose = close->GetComponent<RigidBody>()->Velocity();
  const Vector3 vFar = farther->GetComponent<RigidBody>()->Velocity();
  // The push falls off in a straight line to zero at the radius of 2. At 0.5 it is 10 * 0.75 =
  // 7.5, and at 1.5 it is 10 * 0.25 = 2.5, along -z as the ball lies on that side.
  EXPECT_NEAR(vClose.x, 10 * (1 - 0.5f / 2), 1e-3f);  // mass 1: the impulse is the speed
  EXPECT_NEAR(vFar.z, -10 * (1 - 1.5f / 2), 1e-3f);
  // At distance 3 the ball is beyond the radius, and its velocity has to stay exactly zero, not
  // merely small.
  EXPECT_EQ(outside->GetComponent<RigidBody>()->Velocity(), Vector3(0));
  const Vector3 vLifted = lifted->GetComponent<RigidBody>()->Velocity();
  EXPECT_LT(vLifted.x, 0);
  EXPECT_GT(vLifted.y, 0);

  // In force mode the push is spread over the step.
  SceneObject* piece = MakeBall(engine.Get(), "Piece", Vector3(1, 0, 0), 0.1f);
  auto* body = piece->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  engine.Step();
  body->AddExplosionForce(300, centre, 2, 0, ForceMode::Force);
  engine.Advance(Time::FixedDeltaTime(engine.Get()));
  // Halfway to the radius, 300 is halved to 150. With mass 1 that is an acceleration, so one step
  // adds 150 times the step's length.
  EXPECT_NEAR(body->Velocity().x, 150 * Time::FixedDeltaTime(engine.Get()), 0.05f);
}

TEST(PhysicsWorld, ForceModesChangeVelocityAsTheirNamesSay) {
  TestEngine engine;
  SceneObject* o = MakeBall(engine.Get(), "Ball", Vector3(0), 0.5f);
  auto* body = o->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetMass(2);
  engine.Step();
  body->AddForce(Vector3(4, 0, 0), ForceMode::Impulse);
  // An impulse is divided by the mass: 4 / 2 = 2.
  EXPECT_NEAR(body->Velocity().x, 2, 1e-4f);
  body->AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
  // VelocityChange ignores the mass and adds to what is there: 2 + 1 = 3.
  EXPECT_NEAR(body->Velocity().x, 3, 1e-4f);
  body->SetVelocity(Vector3(0));
  body->AddForce(Vector3(0, 10, 0), ForceMode::Acceleration);
  engine.Advance(Time::FixedDeltaTime(engine.Get()));
  // Acceleration also ignores the mass of 2, but acts over time, so it shows only after a step and
  // in proportion to its length.
  EXPECT_NEAR(body->Velocity().y, 10 * Time::FixedDeltaTime(engine.Get()), 1e-3f);
}

TEST(PhysicsWorld, DragSlowsWhatMovesAndLeavesWhatRestsAtRest) {
  TestEngine engine;
  RigidBody* moving = MakeBall(engine.Get(), "Moving", Vector3(0), 0.5f)->GetComponent<RigidBody>();
  RigidBody* resting = MakeBall(engine.Get(), "Resting", Vector3(0, 0, 5), 0.5f)->GetComponent<RigidBody>();
  for (RigidBody* b : {moving, resting}) {
    // With gravity off, drag is the only thing left that changes the speeds.
    b->SetUseGravity(false);
    b->SetDrag(0.5f);
    b->SetAngularDrag(1);
  }
  engine.Step();
  moving->SetVelocity({4, 0, 0});
  moving->SetAngularVelocity({0, 2, 0});
  engine.Advance(1);
  // A drag of d keeps e^-d of a speed each second.
  EXPECT_NEAR(moving->Velocity().x, 4 * std::exp(-0.5f), 1e-3f);
  // The linear speed drops from 4 to about 2.43 and the turning from 2 to about 0.74. The tight
  // tolerance asks for the exponential itself; taking off a fixed share per step would drift away
  // from it.
  EXPECT_NEAR(moving->AngularVelocity().y, 2 * std::exp(-1.0f), 1e-3f);
  // Compared exactly: drag on a body at rest may not bring in even a tiny movement.
  EXPECT_EQ(resting->Velocity(), Vector3(0));
  EXPECT_EQ(resting->Position(), Vector3(0, 0, 5));
}

TEST(PhysicsWorld, TransformsTeleportBodiesAndCarryKinematicAndStaticColliders) {
  TestEngine engine;
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 10, 0), 0.5f);
  SceneObject* mover = MakeBall(engine.Get(), "Mover", Vector3(5, 0, 0), 0.5f);
  mover->GetComponent<RigidBody>()->SetIsKinematic(true);
  SceneObject* parent = SceneObject::Create(engine.Get(), "Parent");
  SceneObject* post = MakeBox(engine.Get(), "Post", Vector3(0), Vector3(1));
  // The post has no body and hangs below a plain parent. Only the parent is moved later, so the
  // collider has to follow through the hierarchy.
  post->GetTransform().SetParent(&parent->GetTransform(), false);
  engine.Step();

  ball->GetTransform().SetPosition(Vector3(0, 50, 0));
  mover->GetTransform().SetPosition(Vector3(-5, 0, 0));
  parent->GetTransform().SetPosition(Vector3(0, 0, 20));
  engine.Advance(Time::FixedDeltaTime(engine.Get()));
  // One step of falling from 50 costs a few millimetres. If the body had put its own old position
  // back, the ball would be near 10.
  EXPECT_GT(ball->GetTransform().Position().y, 49.9f);
  EXPECT_EQ(mover->GetTransform().Position(), Vector3(-5, 0, 0));  // kinematic: not moved by gravity

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(-5, 5, 0), Vector3(0, -1, 0)}, 10, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(hit.rigidbody, mover->GetComponent<RigidBody>());
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(0, 5, 20), Vector3(0, -1, 0)}, 10, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, post->GetComponent<Collider>());
  // Looks where the post was before its parent moved; a hit would mean a stale collider. The ball
  // is above the start of this ray, at y 50, and cannot be what it meets.
  EXPECT_FALSE(Physics::Raycast(engine.Get(), Ray{Vector3(0, 5, 0), Vector3(0, -1, 0)}, 10, Physics::ALL_LAYERS, hit));
}

TEST(PhysicsWorld, AStepListenersQueriesSeeWhatTheTransformsMovedBeforeTheStep) {
  TestEngine engine;
  SceneObject* mover = MakeBall(engine.Get(), "Mover", Vector3(5, 0, 0), 0.5f);
  mover->GetComponent<RigidBody>()->SetIsKinematic(true);
  SceneObject* post = MakeBox(engine.Get(), "Post", Vector3(0, 0, 5), Vector3(1));
  engine.Advance(Time::FixedDeltaTime(engine.Get()));  // both in the world where they were made
  // Looks straight down at where each was moved, and where it was.
  struct Looker : PhysicsStepListener {
    explicit Looker(Engine& engine) : engine(engine) {}
    Engine& engine;
    std::vector<Collider*> seen;
    void BeforePhysicsStep(float) override {
      // The list doubles as the flag for having run: the first call fills it, and later steps
      // leave it alone.
      if (!seen.empty()) return;  // the first step only
      for (const Vector3& at : {Vector3(-5, 5, 0), Vector3(5, 5, 0), Vector3(0, 5, -5), Vector3(0, 5, 5)}) {
        RaycastHit hit;
        // A miss is stored as null, so each answer keeps the index of its place.
        seen.push_back(Physics::Raycast(engine, Ray{at, Vector3(0, -1, 0)}, 10, Physics::ALL_LAYERS, hit) ? hit.collider : nullptr);
      }
    }
  } looker(engine.Get());
  PhysicsWorld::Of(engine.Get()).AddStepListener(&looker);
  mover->GetTransform().SetPosition(Vector3(-5, 0, 0));
  post->GetTransform().SetPosition(Vector3(0, 0, -5));
  engine.Advance(Time::FixedDeltaTime(engine.Get()));
  // The world was given a bare pointer, and looker is destroyed before the engine at the end of
  // the test, so it has to be taken out first.
  PhysicsWorld::Of(engine.Get()).RemoveStepListener(&looker);
  // In the order looked at: the mover's new place, its old one, the post's new place, its old one.
  // The old places have to be empty already during the step.
  const std::vector<Collider*> expected{mover->GetComponent<Collider>(), nullptr, post->GetComponent<Collider>(), nullptr};
  EXPECT_EQ(looker.seen, expected);
}

TEST(PhysicsWorld, TheSameSceneSteppedTwiceGivesIdenticalPositions) {
  // Each run builds an engine and scene of its own, so the second starts from the same state as
  // the first.
  auto run = [] {
    TestEngine engine;
    MakeGround(engine.Get());
    std::vector<SceneObject*> balls;
    // The balls are stacked 1.1 apart, just over their diameter, and shifted sideways by index, so
    // they start clear of each other and then knock together off centre. Ball 11, for one, starts
    // at (0.6, 13.1, 0.6).
    for (int i = 0; i < 12; ++i)
      balls.push_back(MakeBall(engine.Get(), "Ball", Vector3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 4)), 0.5f));
    engine.Advance(3);
    std::vector<Vector3> out;
    for (SceneObject* b : balls) out.push_back(b->GetTransform().Position());
    return out;
  };
  const auto first = run();
  // Exact equality without a tolerance: a difference in the order of contacts could already show
  // in the last digits.
  EXPECT_EQ(first, run());
}

TEST(PhysicsWorld, LoweredTimeScaleSlowsTheFall) {
  auto fallAfterOneSecond = [](float timeScale) {
    TestEngine engine;
    SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 100, 0));
    Time::SetTimeScale(engine.Get(), timeScale);
    engine.Advance(1);
    return 100 - ball->GetTransform().Position().y;
  };
  const float normal = fallAfterOneSecond(1);
  const float slow = fallAfterOneSecond(0.25f);
  EXPECT_NEAR(normal, 4.9f, 0.2f);
  // At a quarter of the time scale, a quarter of a second passes for the ball. Distance goes with
  // the square of time, so it falls 1/16 as far, about 0.31.
  EXPECT_NEAR(slow, normal / 16, 0.05f);
}

TEST(PhysicsWorld, GravityCanBeReadAndChanged) {
  TestEngine engine;
  EXPECT_EQ(Physics::Gravity(engine.Get()), Vector3(0, -9.81f, 0));
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0));
  // The ball already exists, so the new gravity has to reach bodies made before the change.
  Physics::SetGravity(engine.Get(), Vector3(0, 0, 5));
  engine.Advance(1);
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->Velocity().z, 5, 0.1f);
  // No fall along y: the new vector replaces the old one and is not added to it.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0, 1e-4f);
}

TEST(PhysicsWorld, CollidersAreAuthoredInContent) {
  TestEngine engine;
  // The components are read from the template itself; nothing is instantiated and no step runs.
  SceneObject* prototype = engine.Get().GetResources().LoadTemplate("RagdollHumanoid");
  ASSERT_NE(prototype, nullptr);
  auto* capsule = prototype->GetTransform().Find("Hips/Spine")->GetSceneObject().GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  // These numbers repeat what the template's content sets, so a change to that content has to be
  // made here as well.
  EXPECT_FLOAT_EQ(capsule->Radius(), 0.13f);
  EXPECT_FLOAT_EQ(capsule->Height(), 0.45f);
  EXPECT_EQ(capsule->Direction(), 1);
  auto* body = prototype->GetTransform().Find("Hips")->GetSceneObject().GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 10);
}

namespace {
// A 20 by 20 floor around (4, 0, 0): the plane mesh's 10 by 10 at twice the scale.
SceneObject* MakePlaneFloor(Engine& engine) {
  SceneObject* floor = SceneObject::Create(engine, "Floor");
  // With the scale below, the floor covers x from -6 to 14 and z from -10 to 10.
  floor->GetTransform().SetPosition(Vector3(4, 0, 0));
  floor->GetTransform().SetLocalScale(Vector3(2, 1, 2));
  floor->AddComponent<PlaneCollider>();
  return floor;
}
}  // namespace

TEST(PhysicsWorld, APlaneFloorHoldsEveryShapeUpOverItAndNothingBeyondItsEdges) {
  TestEngine engine;
  MakePlaneFloor(engine.Get());
  struct Case {
    const char* name;
    Vector3 start;
    float restingHeight;  // of the object's origin; below -1 when it falls past the edge
  };
  const Case cases[] = {
      {"sphere", Vector3(0, 2, 0), 0.5f},
      {"standing capsule", Vector3(2, 2, 3), 0.9f},
      {"box", Vector3(6, 2, -3), 0.5f},
      {"sphere past the edge", Vector3(16, 2, 0), -1},
  };
  std::vector<RigidBody*> bodies;
  for (const Case& c : cases) {
    SceneObject* o = SceneObject::Create(engine.Get(), c.name);
    o->GetTransform().SetPosition(c.start);
    // The shape is chosen by the case's name, and an unknown name gets a sphere, so renaming a
    // case can change what it tests. The capsule is 1.8 high and rests at half of that, 0.9.
    if (std::string(c.name) == "standing capsule") o->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
    else if (std::string(c.name) == "box") o->AddComponent<BoxCollider>();
    else o->AddComponent<SphereCollider>();
    bodies.push_back(o->AddComponent<RigidBody>());
  }
  engine.Advance(4);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const float y = bodies[i]->GetTransform().Position().y;
    // A resting height of -1 marks the case that misses the floor: it starts at x 16, past the
    // edge at 14. After four seconds of free fall it is far below -5.
    if (cases[i].restingHeight < -1 + 1e-3f) {
      EXPECT_LT(y, -5) << cases[i].name;
      continue;
    }
    EXPECT_NEAR(y, cases[i].restingHeight, 0.03f) << cases[i].name;
    EXPECT_TRUE(bodies[i]->IsSleeping()) << cases[i].name;
  }
}

TEST(PhysicsWorld, CastsHitAPlaneFloorFromAboveOverItOnly) {
  TestEngine engine;
  SceneObject* floor = MakePlaneFloor(engine.Get());
  engine.Step();
  RaycastHit hit;
  // Over the scaled floor, but outside the 10 by 10 that the mesh covers unscaled, so the scale
  // has to count for the hit.
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(10, 5, 7), Vector3(0, -1, 0)}, 10, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  ASSERT_TRUE(Physics::SphereCast(engine.Get(), Ray{Vector3(-3, 5, 0), Vector3(0, -1, 0)}, 0.5f, hit, 10));
  // The sphere's centre stops one radius above the floor: 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_FALSE(Physics::Raycast(engine.Get(), Ray{Vector3(15, 5, 0), Vector3(0, -1, 0)}, 10, Physics::ALL_LAYERS, hit))
      << "past the floor's edge";
}

TEST(PhysicsWorld, APlaneFloorBelowABodyStaysStaticAndSaysSo) {
  TestEngine engine;
  // Has to exist before the plane collider is added, as the message is looked for right after
  // that.
  LogCapture log;
  SceneObject* cart = SceneObject::Create(engine.Get(), "Cart");
  cart->AddComponent<RigidBody>()->SetIsKinematic(true);
  SceneObject* deck = SceneObject::Create(engine.Get(), "Deck");
  deck->GetTransform().SetParent(&cart->GetTransform(), false);
  deck->AddComponent<PlaneCollider>();
  EXPECT_TRUE(log.Contains("a PlaneCollider on \"Deck\" cannot be part of the body on \"Cart\"; it stays static"));
  // Below a body, a collider would normally belong to it; the plane must report none.
  EXPECT_EQ(deck->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(1, 3, 0));
  engine.Advance(3);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f) << "the plane still holds what falls on it";
}

TEST(PhysicsWorld, BodiesAndJointsTakenOutInAnyOrderLeaveTheRestAsTheyWere) {
  TestEngine engine;
  // Eight balls, each hanging by a joint from a held ball above it.
  std::vector<SceneObject*> anchors, hanging;
  std::vector<CharacterJoint*> joints;
  for (int i = 0; i < 8; ++i) {
    anchors.push_back(MakeBall(engine.Get(), "Anchor", Vector3(3.0f * i, 10, 0), 0.25f));
    anchors.back()->GetComponent<RigidBody>()->SetIsKinematic(true);
    hanging.push_back(MakeBall(engine.Get(), "Hanging", Vector3(3.0f * i, 9.4f, 0), 0.25f));
    auto* joint = hanging.back()->AddComponent<CharacterJoint>();
    joint->connectedBody = anchors.back()->GetComponent<RigidBody>();
    // Given in the hanging ball's own space: 0.6 above its centre at 9.4 is y 10, the centre of
    // the ball that holds it. The joint is thus met from the start and does not jerk.
    joint->anchor = Vector3(0, 0.6f, 0);
    joints.push_back(joint);
  }
  // One step, so that bodies and joints are in the world and at work before some are taken out.
  engine.Advance(Time::FixedDeltaTime(engine.Get()));
  // Out of the world: the first pair, the last and one between them, and the joints of two more.
  for (int i : {0, 7, 4}) {
    // The hanging ball, which carries the joint, goes before the ball that the joint is connected
    // to.
    Destroy(hanging[i]);
    Destroy(anchors[i]);
  }
  // Only the joint goes here. Both of its balls stay, so the lower one has to fall while the upper
  // one stays held.
  Destroy(joints[2]);
  Destroy(joints[5]);
  engine.Advance(1);
  for (int i : {1, 3, 6}) EXPECT_NEAR(hanging[i]->GetTransform().Position().y, 9.4f, 0.1f) << "still hangs: " << i;
  // A second of free fall from 9.4 ends near 4.5, well below the limit, while a ball still held
  // would be at 9.4.
  for (int i : {2, 5}) EXPECT_LT(hanging[i]->GetTransform().Position().y, 6.0f) << "let go, it falls: " << i;
  for (int i : {1, 2, 3, 5, 6}) EXPECT_FLOAT_EQ(anchors[i]->GetTransform().Position().y, 10) << "held: " << i;
}
