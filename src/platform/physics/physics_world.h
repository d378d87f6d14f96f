#pragma once
// The physics world of a run: a Bullet world stepped in fixed steps of game time (frame stage 2),
// the bodies and colliders of the live scene, collision and trigger notices, and scene queries.
// Created on first use: Engine::Current().Service<PhysicsWorld>().
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collision.h"
#include "platform/physics/raycast_hit.h"

class CharacterJoint;
class Collider;
class RigidBody;
class SceneObject;
class btCollisionObject;

// What a Bullet object stands for: a body (with its colliders), or a collider of its own.
struct PhysicsEntry {
  RigidBody* body = nullptr;     // the body, or the body a standalone trigger moves with
  Collider* collider = nullptr;  // set for colliders with their own object
  SceneObject& Owner() const;
};

// Told just before every step (the ragdoll drives its bodies here).
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void BeforePhysicsStep(float dt) = 0;
};

enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld final : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Get() { return Engine::Current().Service<PhysicsWorld>(); }

  ModuleSlot Slot() const override { return ModuleSlot::Physics; }
  void FixedStep(float dt) override;

  Vector3 Gravity() const { return _gravity; }
  void SetGravity(const Vector3& g);

  bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                  std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit);
  void OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                     std::vector<Collider*>& out);

  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);

  // For the physics components.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void RebuildBody(RigidBody& body);
  void ReaddBody(RigidBody& body);  // after a change of motion type or layer
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefilterCollider(Collider& collider);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);
  // Brings Bullet in line with transforms moved since the last look (teleports, kinematic and static moves).
  void SyncFromTransforms();

 private:
  struct Bullet;
  struct PairKey {
    ObjectId a, b;  // colliders, a before b
    bool operator<(const PairKey& o) const;
    bool operator==(const PairKey& o) const = default;
  };
  struct ContactEvent {
    PairKey pair;
    int firstContact = 0;
    int contactCount = 0;
    Vector3 velocityA{0}, velocityB{0};
  };
  struct ContactData {
    Vector3 pointOnA{0}, pointOnB{0}, normalOnB{0};
    float separation = 0;
  };
  struct TriggerEvent {
    PairKey pair;
    bool enter = true;
  };

  RigidBody* FindBody(Collider& collider) const;
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void AddStandalone(Collider& collider);
  void PlaceStandalone(Collider& collider);
  void SyncBodyToTransform(RigidBody& body);
  void BuildJoints();
  void DropJointsOf(const RigidBody& body);
  void DropJoint(CharacterJoint& joint);
  void CollectContacts();
  void DispatchEvents();
  void EndPairsOf(ObjectId collider, bool notify);
  void DeliverCollision(Collider& self, Collider& other, const ContactEvent& e, bool sideA);
  void DeliverTrigger(Collider& self, Collider& other, bool enter);

  std::unique_ptr<Bullet> _bt;
  Vector3 _gravity{0, -9.81f, 0};
  std::vector<RigidBody*> _bodies;
  std::vector<Collider*> _colliders;
  std::vector<CharacterJoint*> _joints;
  bool _jointsPending = false;
  std::vector<PhysicsStepListener*> _listeners;
  std::vector<PairKey> _touching, _touchingNow;
  std::vector<PairKey> _triggers, _triggersNow;
  std::vector<ContactEvent> _contactEvents;
  std::vector<ContactData> _contactData;
  std::vector<TriggerEvent> _triggerEvents;
  Collision _collision;
  bool _stepping = false;
};
