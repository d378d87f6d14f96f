// Ragdolls through the physics layer against Bullet alone, two ways, in one run:
//  - a battle of 30 dead ragdolls of the game toppling onto the ground plane and settling, each
//    step of the layer followed by a world of Bullet's own parts holding the same bodies, joints,
//    filter and awake set (bullet_mirror.h), so that the ratio is the layer's own cost;
//  - Bullet's own ragdoll benchmark scene (136 ragdolls of 11 capsules and 10 joints in a pyramid,
//    5 solver passes), built with the Bullet API on the game's Bullet build, per ragdoll a step
//    beside the game's ragdolls, so that the game's cost is read against Bullet's own;
// and the heap allocations of a settled step.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "bench_clock.h"
#include "bullet_mirror.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"

namespace {
constexpr int RAGDOLLS = 30;
constexpr float STEP = 0.02f;

Vector3 Place(int i) { return Vector3((i % 6) * 1.5f, 0.2f * (i % 3), (i / 6) * 1.5f); }
// Leaning 30 degrees, each its own way, so that every one topples rather than lands on its feet.
Quaternion Lean(int i) { return Math::AngleAxis(30, Vector3(std::cos(i * 1.3f), 0, std::sin(i * 1.3f))); }

// The battle through the engine: ragdolls from content, dead from the start.
struct LayerBattle {
  LogCapture quiet;
  Engine engine;
  std::vector<SceneObject*> roots;
  LayerBattle() {
    SceneObject* ground = SceneObject::Create(engine, "Ground");
    ground->GetTransform().SetLocalScale(Vector3(6, 1, 6));  // the levels' ground: a plane, 60 by 60
    ground->AddComponent<PlaneCollider>();
    SceneObject* prototype = engine.GetResources().LoadTemplate("RagdollHumanoid");
    for (int i = 0; i < RAGDOLLS; ++i) {
      SceneObject* r = Instantiate(*prototype);
      r->GetTransform().SetPositionAndRotation(Place(i), Lean(i));
      auto* ragdoll = r->GetComponent<ActiveRagdoll>();
      ragdoll->SetState(RagdollState::Dead);
      ragdoll->SetMappingWeight(1);
      roots.push_back(r);
    }
    engine.Step(STEP);  // joints are made on the first step
  }
  void Step() { PhysicsWorld::Of(engine).FixedStep(STEP); }
};

// Bullet's own ragdoll benchmark: the ragdoll of its demos (pelvis, spine, head, thighs, shins,
// upper and lower arms; hinges at spine, knees and elbows, cone twists at neck, hips and shoulders),
// 3.5 times its size, 136 of them in a pyramid of rows from 16 down to 1 over a box as ground,
// 5 solver passes, stepped at 60 steps a second.
struct BulletRagdolls {
  static constexpr int COUNT = 136;
  static constexpr btScalar STEP = 1.0f / 60;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  BulletRagdolls() {
    world.getSolverInfo().m_numIterations = 5;
    world.setGravity(btVector3(0, -10, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(250, 50, 250)));
    Body(0, btTransform(btQuaternion::getIdentity(), btVector3(0, -50, 0)), shapes.back().get());
    const btScalar scale = 3.5f;
    btVector3 at(0, 1, 0);
    int made = 0;
    for (int row = 16; row > 0; --row) {
      const btScalar offset = -row * 6.0f * 0.5f;
      for (int i = 0; i < row; ++i) {
        at.setX(offset + i * 6.0f);
        Ragdoll(at, scale);
        ++made;
      }
      at.setY(at.y() + 7);
      at.setZ(at.z() - 2);
    }
    if (made != COUNT) std::abort();
  }
  ~BulletRagdolls() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  btRigidBody* Body(btScalar mass, const btTransform& pose, btCollisionShape* shape) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia)));
    btRigidBody* b = bodies.back().get();
    b->setWorldTransform(pose);
    world.addRigidBody(b);
    return b;
  }

  void Ragdoll(const btVector3& at, btScalar scale) {
    enum { PELVIS, SPINE, HEAD, LEFT_THIGH, LEFT_SHIN, RIGHT_THIGH, RIGHT_SHIN, LEFT_ARM, LEFT_FOREARM, RIGHT_ARM, RIGHT_FOREARM, PARTS };
    struct Part {
      btScalar radius, height, x, y, roll;
    };
    constexpr btScalar HALF_PI = SIMD_HALF_PI;
    const Part parts[PARTS] = {
        {0.15f, 0.20f, 0, 1, 0},          {0.15f, 0.28f, 0, 1.2f, 0},       {0.10f, 0.05f, 0, 1.6f, 0},
        {0.07f, 0.45f, -0.18f, 0.65f, 0}, {0.05f, 0.37f, -0.18f, 0.2f, 0},  {0.07f, 0.45f, 0.18f, 0.65f, 0},
        {0.05f, 0.37f, 0.18f, 0.2f, 0},   {0.05f, 0.33f, -0.35f, 1.45f, HALF_PI}, {0.04f, 0.25f, -0.7f, 1.45f, HALF_PI},
        {0.05f, 0.33f, 0.35f, 1.45f, -HALF_PI}, {0.04f, 0.25f, 0.7f, 1.45f, -HALF_PI}};
    btRigidBody* body[PARTS];
    for (int i = 0; i < PARTS; ++i) {
      shapes.push_back(std::make_unique<btCapsuleShape>(parts[i].radius * scale, parts[i].height * scale));
      btQuaternion roll;
      roll.setEulerZYX(parts[i].roll, 0, 0);
      body[i] = Body(1, btTransform(roll, at + btVector3(parts[i].x, parts[i].y, 0) * scale), shapes.back().get());
      body[i]->setDamping(0.05f, 0.85f);
      body[i]->setDeactivationTime(0.8f);
      body[i]->setSleepingThresholds(1.6f, 2.5f);
    }
    auto frame = [scale](btScalar z, btScalar y, btScalar x, btScalar px, btScalar py) {
      btTransform t;
      t.getBasis().setEulerZYX(z, y, x);
      t.setOrigin(btVector3(px, py, 0) * scale);
      return t;
    };
    constexpr btScalar PI = SIMD_PI, QUARTER_PI = SIMD_PI / 4;
    auto hinge = [&](int a, int b, btScalar ay, btScalar by, btScalar low, btScalar high) {
      auto* c = new btHingeConstraint(*body[a], *body[b], frame(0, HALF_PI, 0, 0, ay), frame(0, HALF_PI, 0, 0, by));
      c->setLimit(low, high);
      joints.emplace_back(c);
      world.addConstraint(c, true);
    };
    auto cone = [&](int a, int b, const btTransform& fa, const btTransform& fb, btScalar swing1, btScalar swing2,
                    btScalar twist) {
      auto* c = new btConeTwistConstraint(*body[a], *body[b], fa, fb);
      c->setLimit(swing1, swing2, twist);
      joints.emplace_back(c);
      world.addConstraint(c, true);
    };
    hinge(PELVIS, SPINE, 0.15f, -0.15f, -QUARTER_PI, HALF_PI);
    cone(SPINE, HEAD, frame(0, 0, HALF_PI, 0, 0.30f), frame(0, 0, HALF_PI, 0, -0.14f), QUARTER_PI, QUARTER_PI, HALF_PI);
    cone(PELVIS, LEFT_THIGH, frame(-QUARTER_PI * 5, 0, 0, -0.18f, -0.10f), frame(-QUARTER_PI * 5, 0, 0, 0, 0.225f),
         QUARTER_PI, QUARTER_PI, 0);
    hinge(LEFT_THIGH, LEFT_SHIN, -0.225f, 0.185f, 0, HALF_PI);
    cone(PELVIS, RIGHT_THIGH, frame(QUARTER_PI, 0, 0, 0.18f, -0.10f), frame(QUARTER_PI, 0, 0, 0, 0.225f), QUARTER_PI,
         QUARTER_PI, 0);
    hinge(RIGHT_THIGH, RIGHT_SHIN, -0.225f, 0.185f, 0, HALF_PI);
    cone(SPINE, LEFT_ARM, frame(PI, 0, 0, -0.2f, 0.15f), frame(HALF_PI, 0, 0, 0, -0.18f), HALF_PI, HALF_PI, 0);
    hinge(LEFT_ARM, LEFT_FOREARM, 0.18f, -0.14f, 0, HALF_PI);
    cone(SPINE, RIGHT_ARM, frame(0, 0, 0, 0.2f, 0.15f), frame(HALF_PI, 0, 0, 0, -0.18f), HALF_PI, HALF_PI, 0);
    hinge(RIGHT_ARM, RIGHT_FOREARM, 0.18f, -0.14f, 0, HALF_PI);
  }
  void Step() { world.stepSimulation(STEP, 0); }
  int Awake() const {
    int n = 0;
    for (const auto& b : bodies) n += b->getInvMass() > 0 && b->isActive() ? 1 : 0;
    return n;
  }
};

void BM_LayerStep(benchmark::State& state) {
  LayerBattle battle;
  for (auto _ : state) battle.Step();
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_BulletRagdollsStep(benchmark::State& state) {
  BulletRagdolls ragdolls;
  for (auto _ : state) ragdolls.Step();
}
BENCHMARK(BM_BulletRagdollsStep)->Unit(benchmark::kMillisecond)->Iterations(100);

// One round: a fresh battle through the layer, each step followed by Bullet alone taking it on the
// same bodies in the same states; then Bullet's own ragdolls for as many steps.
struct Round {
  BenchClock layer, bullet, ragdolls;  // per step
  int layerAwake = 0, bulletAwake = 0;  // at the end
  int layerPairs = 0, bulletPairs = 0, ragdollsAwake = 0;
  int solverPasses = 0;  // the game's
};

Round MeasureRound(int steps) {
  Round r;
  {
    LayerBattle battle;
    BulletMirror mirror(PhysicsWorld::Of(battle.engine).Scene().BulletDynamics(), battle.engine.GetResources());
    for (int i = 0; i < steps; ++i) {
      const BenchClock start = BenchClock::Now();
      battle.Step();
      r.layer += BenchClock::Now() - start;
      mirror.Follow();
      const BenchClock bulletStart = BenchClock::Now();
      mirror.Step(1, STEP);
      r.bullet += BenchClock::Now() - bulletStart;
    }
    r.layerAwake = PhysicsWorld::Of(battle.engine).Stats().awake;
    r.bulletAwake = mirror.Awake();
    r.layerPairs = PhysicsWorld::Of(battle.engine).Stats().pairs;
    r.bulletPairs = mirror.Pairs();
    r.solverPasses = PhysicsWorld::Of(battle.engine).SolverIterations();
  }
  BulletRagdolls ragdolls;
  const BenchClock start = BenchClock::Now();
  for (int i = 0; i < steps; ++i) ragdolls.Step();
  r.ragdolls = BenchClock::Now() - start;
  r.ragdollsAwake = ragdolls.Awake();
  r.layer = r.layer / steps;
  r.bullet = r.bullet / steps;
  r.ragdolls = r.ragdolls / steps;
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  constexpr int STEPS = 500;  // ten seconds of the game's steps: the fall and the settling
  // Rounds one after the other, the medians of their figures: a busy minute of the machine slows
  // one round of every side, not one side.
  constexpr int ROUNDS = 7;
  std::vector<Round> rounds;
  for (int round = 0; round < ROUNDS; ++round) rounds.push_back(MeasureRound(STEPS));
  auto median = [&](auto figure) {
    std::vector<double> v;
    for (const Round& r : rounds) v.push_back(figure(r));
    return Median(std::move(v));
  };
  PhysicsStats stats;
  {
    LayerBattle settled;
    for (int i = 0; i < STEPS; ++i) settled.Step();
    const std::size_t before = AllocCounter::Count();
    for (int i = 0; i < 100; ++i) settled.Step();
    std::printf("heap allocations (malloc and new) in 100 settled steps: %zu\n", AllocCounter::Count() - before);
    stats = PhysicsWorld::Of(settled.engine).Stats();
  }
  const Round& last = rounds.back();
  std::printf("scene: %d dead ragdolls falling and settling on a ground plane, %d steps; layer %d bodies (%d awake at "
              "the end), %d joints, %d pairs; Bullet alone on the same bodies %d awake, %d pairs\n",
              RAGDOLLS, STEPS, stats.bodies, last.layerAwake, stats.joints, last.layerPairs, last.bulletAwake,
              last.bulletPairs);
  std::printf("ratio layer/Bullet alone on the same bodies in the same states %.2f per step (wall; CPU %.2f; %.1f us "
              "against %.1f us, medians of %d rounds, each step followed by Bullet's; budget 1.10)\n",
              median([](const Round& r) { return r.layer.wall / r.bullet.wall; }),
              median([](const Round& r) { return r.layer.cpu / r.bullet.cpu; }),
              median([](const Round& r) { return r.layer.wall; }) * 1e6,
              median([](const Round& r) { return r.bullet.wall; }) * 1e6, ROUNDS);
  const double layerPer = median([](const Round& r) { return r.layer.wall / RAGDOLLS; });
  const double bulletPer = median([](const Round& r) { return r.ragdolls.wall / BulletRagdolls::COUNT; });
  std::printf("Bullet's ragdoll benchmark: %d ragdolls of 11 capsules and 10 joints, 5 solver passes, %d steps at 60 a "
              "second, %d bodies awake at the end: %.2f us a ragdoll a step (CPU %.2f); the game's dead ragdolls %.2f us "
              "a ragdoll a step (CPU %.2f), %d solver passes (medians of %d rounds)\n",
              BulletRagdolls::COUNT, STEPS, last.ragdollsAwake, bulletPer * 1e6,
              median([](const Round& r) { return r.ragdolls.cpu / BulletRagdolls::COUNT; }) * 1e6, layerPer * 1e6,
              median([](const Round& r) { return r.layer.cpu / RAGDOLLS; }) * 1e6,
              last.solverPasses, ROUNDS);
  std::printf("ratio the game's ragdoll/Bullet's benchmark ragdoll per step %.2f (wall; CPU %.2f)\n",
              median([](const Round& r) { return (r.layer.wall / RAGDOLLS) / (r.ragdolls.wall / BulletRagdolls::COUNT); }),
              median([](const Round& r) { return (r.layer.cpu / RAGDOLLS) / (r.ragdolls.cpu / BulletRagdolls::COUNT); }));
  benchmark::Shutdown();
  return 0;
}
