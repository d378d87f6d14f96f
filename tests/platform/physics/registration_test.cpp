// How bodies, colliders and triggers come into the physics world and leave it: which body a collider
// belongs to as bodies come and go, where objects made and placed in one frame enter, and the
// notices of pairs that end because one side went away.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

TEST(PhysicsRegistration, CollidersBelongToTheNearestBodyAboveAsBodiesComeAndGo) {
  TestEngine engine;
  SceneObject* top = SceneObject::Create(engine.Get(), "Top");
  SceneObject* middle = SceneObject::Create(engine.Get(), "Middle", &top->GetTransform());
  SceneObject* leaf = SceneObject::Create(engine.Get(), "Leaf", &middle->GetTransform());
  leaf->GetTransform().SetLocalPosition(Vector3(0, 0, 1));
  auto* leafCollider = leaf->AddComponent<SphereCollider>();
  auto* middleCollider = middle->AddComponent<BoxCollider>();
  EXPECT_EQ(leafCollider->AttachedRigidbody(), nullptr) << "no body yet: static";

  auto* topBody = top->AddComponent<RigidBody>();
  EXPECT_EQ(leafCollider->AttachedRigidbody(), topBody);
  EXPECT_EQ(middleCollider->AttachedRigidbody(), topBody);

  auto* middleBody = middle->AddComponent<RigidBody>();
  EXPECT_EQ(leafCollider->AttachedRigidbody(), middleBody) << "a nearer body takes the colliders below it";
  EXPECT_EQ(middleCollider->AttachedRigidbody(), middleBody);

  middleBody->SetEnabled(false);
  EXPECT_EQ(leafCollider->AttachedRigidbody(), topBody) << "and gives them back when it goes";
  topBody->SetEnabled(false);
  EXPECT_EQ(leafCollider->AttachedRigidbody(), nullptr);
  middleBody->SetEnabled(true);
  EXPECT_EQ(leafCollider->AttachedRigidbody(), middleBody);
  EXPECT_EQ(topBody->Velocity(), Vector3(0));

  // The compound body falls as one, its shape made of both colliders.
  MakeGround(engine.Get());
  top->GetTransform().SetPosition(Vector3(0, 3, 0));
  engine.Advance(2);
  EXPECT_NEAR(leaf->GetTransform().Position().y, 0.5f, 0.05f) << "the leaf's sphere rests on the ground";
}

TEST(PhysicsRegistration, ObjectsMadeAndPlacedInOneFrameEnterWhereTheyWerePlaced) {
  TestEngine engine;
  MakeGround(engine.Get());
  // A crowd made at one spot and spread out before the physics saw it: nobody is pushed apart.
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 20; ++i) {
    SceneObject* b = MakeBall(engine.Get(), "Ball" + std::to_string(i), Vector3(0, 0.5f, 0));
    b->GetTransform().SetPosition(Vector3(i * 2.0f - 20, 0.5f, 10));
    balls.push_back(b);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(-20, 5, 10), Vector3(0, -1, 0)}, hit)) << "a query sees them at once";
  EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Ball0");
  EXPECT_NEAR(hit.point.y, 1, 0.01f);
  engine.Step();
  for (std::size_t i = 0; i < balls.size(); ++i) {
    auto* body = balls[i]->GetComponent<RigidBody>();
    EXPECT_NEAR(body->Position().x, i * 2.0f - 20, 0.01f) << balls[i]->Name();
    EXPECT_LT(glm::length(body->Velocity()), 0.5f) << balls[i]->Name();
  }

  // A ragdoll that takes over at once, moved away before the first step, falls where it was put.
  SceneObject* prototype = engine.Get().GetResources().LoadTemplate("RagdollHumanoid");
  SceneObject* root = Instantiate(*prototype);
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(0, 5, 0), Vector3(0, -1, 0)}, hit)) << "its bodies are in the world";
  auto* ragdoll = root->GetComponent<ActiveRagdoll>();
  ragdoll->SetState(RagdollState::Dead);
  ragdoll->SetMappingWeight(1);
  root->GetTransform().SetPosition(Vector3(8, 0, -8));
  engine.Step(2);
  float fastest = 0;
  for (RigidBody* b : ragdoll->Bodies()) fastest = std::max(fastest, glm::length(b->Velocity()));
  EXPECT_LT(fastest, 2.0f) << "no body is thrown";
  EXPECT_LT(Math::Distance(ragdoll->Bodies()[0]->Position(), Vector3(8, 1, -8)), 0.3f) << "the hips are where it stands";
}

TEST(PhysicsRegistration, APairEndedByOneSideGoingAwayIsToldToTheOtherAndStartsAgain) {
  // Either side may go, and either may have been made first (the pair is kept in the order of making).
  for (bool zoneFirst : {true, false}) {
    for (bool zoneGoes : {true, false}) {
      SCOPED_TRACE(std::string(zoneFirst ? "zone made first, " : "ball made first, ") + (zoneGoes ? "zone goes" : "ball goes"));
      TestEngine engine;
      SceneObject* zone = nullptr;
      SceneObject* ball = nullptr;
      auto makeZone = [&] {
        zone = MakeBox(engine.Get(), "Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
        zone->GetComponent<Collider>()->SetIsTrigger(true);
      };
      auto makeBall = [&] {
        ball = MakeBall(engine.Get(), "Ball", Vector3(0, 0, 0), 0.25f);
        ball->GetComponent<RigidBody>()->SetUseGravity(false);
      };
      if (zoneFirst) makeZone(), makeBall();
      else makeBall(), makeZone();
      auto* inZone = zone->AddComponent<NoticeRecorder>();
      auto* onBall = ball->AddComponent<NoticeRecorder>();
      engine.Step(2);
      ASSERT_EQ(inZone->triggerLog, std::vector<std::string>{"enter Ball"});

      Collider* going = (zoneGoes ? zone : ball)->GetComponent<Collider>();
      NoticeRecorder* staying = zoneGoes ? onBall : inZone;
      const std::string goingName = zoneGoes ? "Zone" : "Ball";
      going->SetEnabled(false);
      EXPECT_EQ(staying->triggerLog, (std::vector<std::string>{"enter " + goingName, "exit " + goingName}));
      going->SetEnabled(true);  // back in the same frame: a new stay
      engine.Step(2);
      EXPECT_EQ(staying->triggerLog,
                (std::vector<std::string>{"enter " + goingName, "exit " + goingName, "enter " + goingName}));
    }
  }
}

TEST(PhysicsRegistration, ATriggerMeetsTheColliderABodyHasNow) {
  TestEngine engine;
  SceneObject* zone = MakeBox(engine.Get(), "Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 0, 0), 0.25f);
  ball->GetComponent<RigidBody>()->SetUseGravity(false);
  auto* onBall = ball->AddComponent<NoticeRecorder>();
  engine.Step(2);
  // Its one collider gives way to another of another kind, and that one to a third: each is inside.
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  ball->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
  engine.Step(2);
  ball->GetComponent<BoxCollider>()->SetEnabled(false);
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  engine.Step(2);
  EXPECT_EQ(onBall->triggerLog, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone", "exit Zone",
                                                          "enter Zone"}));
}

TEST(PhysicsRegistration, ACollisionSwitchedOffAndOnInOneFrameIsANewContact) {
  TestEngine engine;
  MakeGround(engine.Get());
  SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(0, 0.6f, 0));
  auto* recorder = ball->AddComponent<NoticeRecorder>();
  engine.Advance(0.5f);
  ASSERT_EQ(recorder->collisions.size(), 1u);
  auto* collider = ball->GetComponent<Collider>();
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  engine.Advance(0.5f);
  EXPECT_EQ(recorder->collisions.size(), 2u);
}

TEST(PhysicsRegistration, TriggersTellOverlapFromAGapForEveryShape) {
  // A box trigger from x = -1 to 1; each shape is placed just inside it or just apart from it.
  enum class Shape { Sphere, Capsule, Box };
  struct Case {
    Shape shape;
    float gap;  // from the shape's near side to the trigger's face; negative: overlap
    bool inside;
  };
  const Case cases[] = {{Shape::Sphere, 0.05f, false},  {Shape::Sphere, -0.05f, true},
                        {Shape::Capsule, 0.05f, false}, {Shape::Capsule, -0.05f, true},
                        {Shape::Box, 0.05f, false},     {Shape::Box, -0.05f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + " gap " + std::to_string(c.gap));
    TestEngine engine;
    SceneObject* zone = MakeBox(engine.Get(), "Zone", Vector3(0), Vector3(2, 2, 2));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* inZone = zone->AddComponent<NoticeRecorder>();
    SceneObject* o = SceneObject::Create(engine.Get(), "Visitor");
    constexpr float HALF = 0.3f;  // the visitor's half width along x
    o->GetTransform().SetPosition(Vector3(1 + c.gap + HALF, 0, 0));
    switch (c.shape) {
      case Shape::Sphere: o->AddComponent<SphereCollider>()->SetRadius(HALF); break;
      case Shape::Capsule: {
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(HALF);
        capsule->SetHeight(1.5f);
        break;
      }
      case Shape::Box: o->AddComponent<BoxCollider>()->SetSize(Vector3(2 * HALF, 0.5f, 0.5f)); break;
    }
    o->AddComponent<RigidBody>()->SetUseGravity(false);
    engine.Step(2);
    EXPECT_EQ(inZone->triggerLog.size(), c.inside ? 1u : 0u);
  }
}

TEST(PhysicsRegistration, RoundTriggersTellOverlapFromAGapAlongAndAcrossCapsules) {
  // A trigger (a sphere of radius 0.5, or a capsule of radius 0.5 along z) at the origin and a
  // visitor capsule of radius 0.2 whose segment is 0.7 + gap away from the trigger's core.
  struct Case {
    const char* name;
    bool capsuleTrigger;
    int direction;             // of the visitor capsule
    Vector3 at;                // its centre for gap 0
    Vector3 away;              // the way a gap moves it
  };
  const Case cases[] = {
      {"standing beside a sphere", false, 1, Vector3(0.7f, 0, 0), Vector3(1, 0, 0)},
      {"standing on a sphere, end cap first", false, 1, Vector3(0, 1.3f, 0), Vector3(0, 1, 0)},
      {"lying across over a sphere", false, 0, Vector3(0, 0.7f, 0), Vector3(0, 1, 0)},
      {"lying across over a capsule", true, 0, Vector3(0, 0.7f, 0.8f), Vector3(0, 1, 0)},
      {"lying along, beyond a capsule's end", true, 2, Vector3(0, 0, 2.3f), Vector3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    for (float gap : {0.05f, -0.05f}) {
      SCOPED_TRACE(std::string(c.name) + " gap " + std::to_string(gap));
      TestEngine engine;
      SceneObject* zone = SceneObject::Create(engine.Get(), "Zone");
      if (c.capsuleTrigger) {
        auto* capsule = zone->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(3);
        capsule->SetDirection(2);
        capsule->SetIsTrigger(true);
      } else {
        zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
      }
      auto* inZone = zone->AddComponent<NoticeRecorder>();
      SceneObject* o = SceneObject::Create(engine.Get(), "Visitor");
      o->GetTransform().SetPosition(c.at + c.away * gap);
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.2f);
      capsule->SetHeight(1.6f);
      capsule->SetDirection(c.direction);
      o->AddComponent<RigidBody>()->SetUseGravity(false);
      engine.Step(2);
      EXPECT_EQ(inZone->triggerLog.size(), gap < 0 ? 1u : 0u);
    }
  }
}

TEST(PhysicsRegistration, ARoundTriggerTellsOverlapFromAGapAtATurnedBoxsFaceEdgeAndCorner) {
  // A sphere trigger of radius 0.25 beside a unit box turned about two axes, 0.25 + gap off the box's
  // face, edge or corner (Bullet rounds a box's edges by its margin, 0.04: gaps clear of that).
  const Quaternion turn = Math::Euler({30, 45, 0});
  const Vector3 corner(0.5f, 0.5f, 0.5f);
  struct Case {
    const char* name;
    Vector3 onBox;  // the nearest point of the box, in its own frame
    Vector3 away;   // the way out of the box from there
  };
  const Case cases[] = {{"face", Vector3(0.5f, 0.1f, -0.2f), Vector3(1, 0, 0)},
                        {"edge", Vector3(0.5f, 0.5f, 0.1f), Math::Normalized(Vector3(1, 1, 0))},
                        {"corner", corner, Math::Normalized(corner)}};
  for (const Case& c : cases) {
    for (float gap : {0.05f, -0.05f}) {
      SCOPED_TRACE(std::string(c.name) + " gap " + std::to_string(gap));
      TestEngine engine;
      SceneObject* box = MakeBox(engine.Get(), "Box", Vector3(0), Vector3(1));
      box->GetTransform().SetRotation(turn);
      box->AddComponent<RigidBody>()->SetIsKinematic(true);
      SceneObject* zone = SceneObject::Create(engine.Get(), "Zone");
      zone->GetTransform().SetPosition(turn * (c.onBox + c.away * (0.25f + gap)));
      auto* sphere = zone->AddComponent<SphereCollider>();
      sphere->SetRadius(0.25f);
      sphere->SetIsTrigger(true);
      auto* inZone = zone->AddComponent<NoticeRecorder>();
      engine.Step(2);
      EXPECT_EQ(inZone->triggerLog, gap < 0 ? std::vector<std::string>{"enter Box"} : std::vector<std::string>{});
    }
  }
}

TEST(PhysicsRegistration, ATriggerNamesTheColliderOfACompoundBodyThatIsInside) {
  TestEngine engine;
  SceneObject* zone = MakeBox(engine.Get(), "Zone", Vector3(0, 0, 3), Vector3(1, 1, 1));
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  auto* inZone = zone->AddComponent<NoticeRecorder>();
  SceneObject* cart = SceneObject::Create(engine.Get(), "Cart");
  cart->AddComponent<RigidBody>()->SetUseGravity(false);
  SceneObject* front = SceneObject::Create(engine.Get(), "Front", &cart->GetTransform());
  front->GetTransform().SetLocalPosition(Vector3(0, 0, 3));
  front->AddComponent<SphereCollider>()->SetRadius(0.3f);
  SceneObject* back = SceneObject::Create(engine.Get(), "Back", &cart->GetTransform());
  back->AddComponent<SphereCollider>()->SetRadius(0.3f);
  engine.Step(2);
  EXPECT_EQ(inZone->triggerLog, std::vector<std::string>{"enter Front"});
}

TEST(PhysicsRegistration, BodiesAndCollidersTakenOutInAnyOrderLeaveTheRestAndItsPairsAsTheyWere) {
  // A row of walkers on the ground: a ball body, a box below it on a child (one compound shape) and
  // a trigger that someone hears riding on another child. Each meets the ground twice: its body and
  // its trigger. They stand far enough apart that their bounds, fattened as they move, never meet.
  enum class Goes { Walker, BodyAndColliders, Body, Box };
  struct Case {
    const char* name;
    std::vector<int> going;  // in the order they are destroyed, all in one frame
    Goes what;
    bool stepping;  // a physics step in the frame they go in; without one their hooks take them out
  };
  const std::vector<Case> cases = {
      {"first made first", {0, 2, 3, 6}, Goes::Walker, true},
      {"last made first", {7, 5, 2, 1}, Goes::Walker, true},
      {"without a step", {1, 6, 0, 4}, Goes::Walker, false},
      {"colliders and body one by one", {3, 0, 7}, Goes::BodyAndColliders, true},
      {"colliders and body one by one, without a step", {4, 2, 7}, Goes::BodyAndColliders, false},
      {"the body alone: its colliders stay, static", {2, 5}, Goes::Body, true},
      {"the box alone: the body falls on its ball", {1, 6}, Goes::Box, true},
  };
  constexpr int WALKERS = 8;
  constexpr float SPACING = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    SceneObject* ground = MakeGround(engine.Get());
    std::vector<SceneObject*> walkers;
    for (int i = 0; i < WALKERS; ++i) {
      SceneObject* w = MakeBall(engine.Get(), "Walker" + std::to_string(i), Vector3(i * SPACING - 14, 2.0f, 0), 0.25f);
      SceneObject* box = SceneObject::Create(engine.Get(), "Box", &w->GetTransform());
      box->GetTransform().SetLocalPosition(Vector3(0, -1, 0));
      box->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 1.5f, 0.5f));
      SceneObject* sense = SceneObject::Create(engine.Get(), "Sense", &w->GetTransform());
      sense->GetTransform().SetLocalPosition(Vector3(0, -1.5f, 0));
      auto* trigger = sense->AddComponent<SphereCollider>();
      trigger->SetRadius(0.5f);
      trigger->SetIsTrigger(true);
      sense->AddComponent<NoticeRecorder>();  // heard, so the broadphase keeps its pairs
      walkers.push_back(w);
    }
    engine.Advance(1.5f);
    ASSERT_EQ(PhysicsWorld::Of(engine.Get()).Stats().pairs, 2 * WALKERS);
    const float restingY = walkers[0]->GetTransform().Position().y;
    ASSERT_NEAR(restingY, 1.75f, 0.05f) << "the box stands on the ground";

    engine.Get().SetPaused(Engine::PauseSource::Game, !c.stepping);
    for (int i : c.going) {
      SceneObject* w = walkers[static_cast<std::size_t>(i)];
      SceneObject& box = w->GetTransform().Children()[0]->GetSceneObject();
      switch (c.what) {
        case Goes::Walker: Destroy(w); break;
        case Goes::BodyAndColliders:
          Destroy(box.GetComponent<BoxCollider>());
          Destroy(w->GetComponent<SphereCollider>());
          Destroy(w->GetComponent<RigidBody>());
          break;
        case Goes::Body: Destroy(w->GetComponent<RigidBody>()); break;
        case Goes::Box: Destroy(box.GetComponent<BoxCollider>()); break;
      }
    }
    engine.Step();
    engine.Get().SetPaused(Engine::PauseSource::Game, false);
    engine.Advance(1.0f);

    int pairs = 0;
    for (int i = 0; i < WALKERS; ++i) {
      const bool went = std::find(c.going.begin(), c.going.end(), i) != c.going.end();
      SceneObject* w = walkers[static_cast<std::size_t>(i)];
      const float x = i * SPACING - 14;
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(x, 5, 0), Vector3(0, -1, 0)}, hit));
      if (!went) {
        pairs += 2;
        EXPECT_NEAR(w->GetTransform().Position().y, restingY, 0.01f) << "walker " << i << " still stands";
        EXPECT_NEAR(hit.point.y, restingY + 0.25f, 0.01f) << "walker " << i << " is where it was";
        continue;
      }
      switch (c.what) {
        case Goes::Walker:
        case Goes::BodyAndColliders:
          // With the body and colliders gone, the trigger stays, static: it meets nothing static.
          EXPECT_NEAR(hit.point.y, 0, 0.01f) << "nothing solid is left of walker " << i;
          break;
        case Goes::Body:
          // Its colliders stay where they were, static, and static colliders never meet.
          EXPECT_NEAR(hit.point.y, restingY + 0.25f, 0.01f) << "walker " << i << "'s ball stays where it was";
          break;
        case Goes::Box: {
          // The body is its ball alone now, woken to fall on it; its trigger stays on it.
          RaycastHit side;
          EXPECT_FALSE(Physics::Raycast(engine.Get(), Ray{Vector3(x - 2, 1, 0), Vector3(1, 0, 0)}, side, 3))
              << "walker " << i << "'s box is gone";
          EXPECT_NEAR(w->GetTransform().Position().y, 0.25f, 0.01f) << "walker " << i << "'s ball lies on the ground";
          EXPECT_NEAR(hit.point.y, 0.5f, 0.01f) << "walker " << i << "'s ball is all that is left of it";
          pairs += 2;
          break;
        }
      }
    }
    EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().pairs, pairs);

    // The ground, the partner of all of them, takes every pair it has with it; then nothing is left.
    Destroy(ground);
    engine.Step();
    EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().pairs, 0);
    for (int i = 0; i < WALKERS; ++i)
      if (c.what != Goes::Walker || std::find(c.going.begin(), c.going.end(), i) == c.going.end())
        Destroy(walkers[static_cast<std::size_t>(i)]);
    engine.Step();
    EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().bodies, 0);
    EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().colliders, 0);
  }
}
