// A battle of 30 dead ragdolls toppling onto the ground plane and settling: one physics step through
// the engine's physics layer beside the same Bullet bodies, joints, pair filter and settling stepped
// directly, so that the ratio is the layer's own cost; and the heap allocations of a settled step.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"


namespace {
constexpr int RAGDOLLS = 30;
constexpr float STEP = 0.02f;

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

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
  void Step() { PhysicsWorld::Get().FixedStep(STEP); }
};

// The same bodies, shapes and joints made with Bullet alone, from the same template, with the same
// collision filter (the bones of one ragdoll never meet each other), the same reach of the bounds in
// the broadphase (BROADPHASE_REACH), the same joints and solver passes, and the same settling of the dead
// (RagdollSettling): the sleeping speeds of a dead ragdoll's bodies, and once the fall is over, still
// bodies losing part of their speed per step.
struct RawBattle {
  static constexpr float STILL_SPEED = RagdollSettling::STILL_SPEED, STILL_SPIN = RagdollSettling::STILL_SPIN;
  static constexpr float FALL_TIME = RagdollSettling::FALL_TIME, SETTLING_KEEP = RagdollSettling::KEEP;
  struct SameRagdollFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const int a = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex();
      const int b = static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex();
      return a < 0 || a != b;
    }
  };
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  SameRagdollFilter filter;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  int ragdoll = -1;  // the one being made: its bodies carry its number
  float deadFor = 0;

  RawBattle() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    broadphase.m_prediction = BROADPHASE_REACH;
    world.setGravity(btVector3(0, -9.81f, 0));
    shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
    Add(0, btTransform::getIdentity(), shapes.back().get(), 0);
    LogCapture quiet;
    Engine engine;
    world.getSolverInfo().m_numIterations = PhysicsWorld::Get().SolverIterations();
    SceneObject* prototype = engine.GetResources().LoadTemplate("RagdollHumanoid");
    for (int i = 0; i < RAGDOLLS; ++i) {
      SceneObject* r = Instantiate(*prototype);
      r->GetTransform().SetPositionAndRotation(Place(i), Lean(i));
      ragdoll = i;
      AddRagdoll(*r);
      Destroy(r);
    }
  }

  btRigidBody* Add(float mass, const btTransform& pose, btCollisionShape* shape, float angularDamping) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* b = bodies.back().get();
    b->setWorldTransform(pose);
    b->setDamping(0, angularDamping);
    b->setUserIndex(mass > 0 ? ragdoll : -1);
    if (mass > 0) b->setSleepingThresholds(STILL_SPEED, STILL_SPIN);
    world.addRigidBody(b);
    return b;
  }

  void AddRagdoll(SceneObject& root) {
    struct Part {
      RigidBody* source;
      btRigidBody* body;
      btTransform centre;  // body frame in the object frame
    };
    std::vector<Part> parts;
    for (RigidBody* rb : root.GetComponentsInChildren<RigidBody>()) {
      Collider* c = rb->GetComponent<Collider>();
      const Transform& t = rb->GetTransform();
      Quaternion shapeRot(1, 0, 0, 0);
      std::unique_ptr<btCollisionShape> shape;
      if (auto* s = dynamic_cast<SphereCollider*>(c)) shape = std::make_unique<btSphereShape>(s->Radius());
      if (auto* b = dynamic_cast<BoxCollider*>(c)) shape = std::make_unique<btBoxShape>(Bt(b->Size() * 0.5f));
      if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
        shape = std::make_unique<btCapsuleShape>(k->Radius(), k->Height() - 2 * k->Radius());
        if (k->Direction() == 0) shapeRot = Math::AngleAxis(-90, Math::Forward);
      }
      const btTransform centre(Bt(shapeRot), Bt(c->Center()));
      const btTransform pose = btTransform(Bt(t.Rotation()), Bt(t.Position())) * centre;
      shapes.push_back(std::move(shape));
      btRigidBody* body = Add(rb->Mass(), pose, shapes.back().get(), 1.0f - std::exp(-rb->AngularDrag()));
      parts.push_back({rb, body, centre});
    }
    for (CharacterJoint* j : root.GetComponentsInChildren<CharacterJoint>()) {
      auto find = [&](const RigidBody* b) -> Part& {
        for (Part& p : parts)
          if (p.source == b) return p;
        std::abort();
      };
      Part& own = find(j->GetComponent<RigidBody>());
      Part& other = find(j->connectedBody.Get());
      const Transform& t = j->GetTransform();
      const Vector3 x = Math::Normalized(j->axis);
      const Vector3 z = Math::Normalized(glm::cross(x, j->swingAxis));
      const Quaternion frameRot = t.Rotation() * glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
      const btTransform frame(Bt(frameRot), Bt(t.TransformPoint(j->anchor)));
      auto* c = new btGeneric6DofConstraint(*other.body, *own.body, other.body->getWorldTransform().inverse() * frame,
                                            own.body->getWorldTransform().inverse() * frame, true);
      c->setLinearLowerLimit(btVector3(0, 0, 0));
      c->setLinearUpperLimit(btVector3(0, 0, 0));
      c->setAngularLowerLimit(btVector3(j->lowTwistLimit, -j->swing1Limit, -j->swing2Limit) * Math::Deg2Rad);
      c->setAngularUpperLimit(btVector3(j->highTwistLimit, j->swing1Limit, j->swing2Limit) * Math::Deg2Rad);
      joints.emplace_back(c);
      world.addConstraint(c, true);
    }
  }

  ~RawBattle() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Step() {
    if (deadFor > FALL_TIME)
      for (auto& b : bodies) {
        const btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
        if (b->getInvMass() > 0 && v.length2() < STILL_SPEED * STILL_SPEED && w.length2() < STILL_SPIN * STILL_SPIN) {
          b->setLinearVelocity(v * SETTLING_KEEP);
          b->setAngularVelocity(w * SETTLING_KEEP);
        }
      }
    world.stepSimulation(STEP, 0);
    deadFor += STEP;
  }
};

void BM_LayerStep(benchmark::State& state) {
  LayerBattle battle;
  for (auto _ : state) battle.Step();
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_RawBulletStep(benchmark::State& state) {
  RawBattle battle;
  for (auto _ : state) battle.Step();
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond)->Iterations(500);

// Seconds for the first `steps` steps of a fresh battle: the fall and the settling.
template <class Battle>
double TimeSteps(int steps) {
  Battle battle;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) battle.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  constexpr int STEPS = 500;  // ten seconds of game time
  // Alternating rounds, the median of their ratios: a busy machine slows one round, not the figure.
  constexpr int ROUNDS = 7;
  std::vector<double> layers, raws, ratios;
  for (int round = 0; round < ROUNDS; ++round) {
    layers.push_back(TimeSteps<LayerBattle>(STEPS));
    raws.push_back(TimeSteps<RawBattle>(STEPS));
    ratios.push_back(layers.back() / raws.back());
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  PhysicsStats stats;
  {
    LayerBattle settled;
    for (int i = 0; i < STEPS; ++i) settled.Step();
    const std::size_t before = AllocCounter::Count();
    for (int i = 0; i < 100; ++i) settled.Step();
    std::printf("heap allocations (malloc and new) in 100 settled steps: %zu\n", AllocCounter::Count() - before);
    stats = PhysicsWorld::Get().Stats();
  }
  RawBattle settledRaw;
  for (int i = 0; i < STEPS; ++i) settledRaw.Step();
  int rawAwake = 0;
  for (auto& b : settledRaw.bodies) rawAwake += b->getInvMass() > 0 && b->isActive() ? 1 : 0;
  std::printf("scene: %d dead ragdolls falling and settling on a ground plane, %d steps; layer %d bodies (%d awake), %d "
              "joints, %d pairs at the end; Bullet alone %d bodies (%d awake), %d joints, %d pairs\n",
              RAGDOLLS, STEPS, stats.bodies, stats.awake, stats.joints, stats.pairs, settledRaw.world.getNumCollisionObjects(),
              rawAwake, settledRaw.world.getNumConstraints(),
              settledRaw.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  std::printf("ratio layer/Bullet alone %.2f per step, the median of %d alternating rounds (%.1f us against %.1f us; "
              "budget 1.10)\n",
              median(ratios), ROUNDS, median(layers) / STEPS * 1e6, median(raws) / STEPS * 1e6);
  benchmark::Shutdown();
  return 0;
}
