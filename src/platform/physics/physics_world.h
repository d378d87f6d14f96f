#pragma once
// The physics world of a run: a Bullet world stepped in fixed steps of game time (frame stage 2),
// collision and trigger notices, and scene queries. Created on first use:
// PhysicsWorld::Of(engine). The bodies, colliders and joints of the live scene
// register themselves with its scene, which only the physics components see.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics/raycast_hit.h"

class Collider;
class PhysicsScene;

// Told just before every step (the ragdoll drives its bodies here).
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void BeforePhysicsStep(float dt) = 0;
};

enum class QueryTriggers { Ignore, Collide };

// How far ahead of a moving object its bounds in the broadphase's tree reach, in its half sizes
// (Bullet's prediction), so that it is moved in the tree every few steps rather than at every one.
constexpr float BROADPHASE_REACH = 2;

// What the world holds and has done, for benchmarks and diagnostics.
struct PhysicsStats {
  int bodies = 0;         // registered rigid bodies
  int simulated = 0;      // of those, moved by the simulation right now
  int awake = 0;          // of those, not asleep
  int colliders = 0;
  int joints = 0;         // built
  int solvedJoints = 0;   // of those, in the solver (one of their bodies is simulated)
  int pairs = 0;          // pairs of overlapping bounds
  int manifolds = 0;      // contact manifolds Bullet keeps
  int triggerPairs = 0;   // trigger overlaps after the last step
  long steps = 0;
  double bulletSeconds = 0;  // wall time spent inside Bullet's own stepping, over all steps
};

class PhysicsWorld final : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(Engine& engine) { return engine.Service<PhysicsWorld>(); }

  ModuleSlot Slot() const override { return ModuleSlot::Physics; }
  void FixedStep(float dt) override;

  Vector3 Gravity() const;
  void SetGravity(const Vector3& g);
  // Passes of the solver over the joints and contacts in a step.
  int SolverIterations() const;
  void SetSolverIterations(int iterations);

  bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                  std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit);
  void OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                     std::vector<Collider*>& out);

  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);

  PhysicsStats Stats() const;

  // What the physics components register with (declared in their own sources' header).
  PhysicsScene& Scene() { return *_scene; }

 private:
  std::unique_ptr<PhysicsScene> _scene;
};
