#pragma once
// The inside of the physics world, for the physics components only: the Bullet world, the bodies,
// colliders and joints of the live scene, and the pairs that touch or overlap. Registering and
// removing an object costs in its own shapes, pairs and joints, never in the size of the world:
// objects enter Bullet at the next step (or query), where their transforms have them, so a crowd
// made and placed in one frame is added once, each at its place.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/block_pool.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

class CharacterJoint;
class Collider;
class RigidBody;
class SceneObject;
class Transform;
class btBroadphaseProxy;
class btCollisionObject;
class btCollisionShape;
class btTransform;
struct btBroadphasePair;
class btCollisionDispatcher;
struct btDispatcherInfo;

// What a Bullet object stands for: a body (with its colliders), or a collider of its own.
struct PhysicsEntry {
  RigidBody* body = nullptr;     // the body, or the body a standalone trigger moves with
  Collider* collider = nullptr;  // set for colliders with their own object
  // The objects whose bounds overlap this one's, each with where this one stands in its list. The
  // ground's grows with the crowd on it, into the pool's blocks that other lists outgrew.
  struct Partner {
    btBroadphaseProxy* proxy;
    std::uint32_t back;
  };
  std::vector<Partner, BlockPool::Allocator<Partner>> partners;
  std::uint8_t hears = 0;  // PhysicsNotice bits its objects' components hear, as of its entry into the world
  SceneObject& Owner() const;
  bool IsTrigger() const;
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();

  static PhysicsScene& Get() { return PhysicsWorld::Get().Scene(); }

  void Step(float dt);
  PhysicsStats Stats() const;
  Vector3 Gravity() const { return _gravity; }
  void SetGravity(const Vector3& g);

  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);

  void AddBody(RigidBody& body);
  // `collidersGone`: no registered collider below it is left (all went with its destroyed object).
  void RemoveBody(RigidBody& body, bool collidersGone = false);
  void RebuildBody(RigidBody& body);
  void ReaddBody(RigidBody& body);  // after a change of motion type or layer
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefilterCollider(Collider& collider);
  // A component that hears physics notices came onto the object of the body or collider.
  void ListenerAdded(RigidBody& body);
  void ListenerAdded(Collider& collider);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);
  // Joints between two bodies that do not move by the simulation are left out of Bullet's world.
  void RefreshJointsOf(RigidBody& body);
  // Brings Bullet in line with the scene: objects waiting to enter go in, transforms moved since
  // the last look are followed (teleports, kinematic and static moves).
  void SyncFromTransforms();
  // Moves a body to its object's pose if the transform moved since Bullet last saw it.
  void SyncBodyToTransform(RigidBody& body);

  // Whether a pair of solids can touch: one is simulated, or a ragdoll in battle that follows its
  // animation meets a static collider and a component of either hears it.
  static bool InContact(const PhysicsEntry& a, const PhysicsEntry& b);

  // Told by Bullet about every pair of overlapping bounds that it is about to test.
  void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

 private:
  friend class PhysicsWorld;  // its queries look into the Bullet world
  struct Bullet;
  struct PairKey {
    ObjectId a, b;  // colliders, a before b
    // Sorted once or twice a step over every touching pair: inline, so that sorting inlines it.
    bool operator<(const PairKey& o) const {
      auto key = [](const ObjectId& id) { return (std::uint64_t(id.index) << 32) | id.generation; };
      return key(a) != key(o.a) ? key(a) < key(o.a) : key(b) < key(o.b);
    }
    bool operator==(const PairKey& o) const = default;
  };
  struct TriggerPair {
    PairKey key;
    bool ended = false;  // left early (a collider went away); its leave notices are sent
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

  RigidBody* BodyOn(const SceneObject& o) const;
  // The registered colliders of a body's shape: on its object and below, down to the next body.
  void CollidersBelow(const Transform& t, const RigidBody& body, std::vector<Collider*>& out) const;
  RigidBody* FindBody(Collider& collider) const;
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  // Out of Bullet's world without its joints and shapes, the simulated bodies beside it woken:
  // whether it was in the world.
  bool TakeApart(RigidBody& body);
  void Strip(RigidBody& body);  // out of Bullet's world without its shapes, on its way out
  void AddStandalone(Collider& collider);
  void AddStandaloneObject(Collider& collider);
  void RemoveStandalone(Collider& collider);
  // Wakes the simulated bodies whose bounds overlap an object that leaves the world or changes shape.
  static void WakeBodiesBeside(const PhysicsEntry& entry);
  void PlaceStandalone(Collider& collider);
  void PlaceBody(RigidBody& body);
  void RefreshBounds(btCollisionObject& object);
  void FitBounds(btCollisionObject& object);  // of a body fallen asleep
  void Enter(RigidBody& body);
  void EnterPending();
  void RefreshWalks();
  void MakeRoom();
  void BuildJoints();
  void DropJointsOf(RigidBody& body);
  void DropJoint(CharacterJoint& joint);
  void PutInSolver(CharacterJoint& joint, bool in);
  void TestTriggerPair(const btCollisionObject& trigger, const btCollisionObject& other);
  void AddTriggerOverlap(ObjectId a, ObjectId b);
  void CollectContacts();
  void DispatchEvents();
  void EndPairsOf(Collider& collider, bool notify);
  void DeliverCollision(Collider& self, Collider& other, const ContactEvent& e, bool sideA);
  void DeliverTrigger(Collider& self, Collider& other, bool enter);
  static PairKey KeyOf(ObjectId a, ObjectId b);
  static PairKey KeyOf(const Collider& a, const Collider& b);
  static bool Simulated(const PhysicsEntry& e);
  // Whether an entry that hears `gained` more than before would now meet what it was refused.
  static bool WouldMeetMore(const PhysicsEntry& e, std::uint8_t gained);
  static bool FollowsInBattle(const PhysicsEntry& e);
  // The lists of bodies, colliders and joints: each element knows its index, so it leaves in constant time.
  template <class T>
  void PushIn(std::vector<T*>& list, T& item);
  template <class T>
  void SwapOut(std::vector<T*>& list, T& item);

  std::unique_ptr<Bullet> _bt;
  Vector3 _gravity{0, -9.81f, 0};
  std::vector<RigidBody*> _bodies;     // each knows its index, for removal in constant time
  std::vector<Collider*> _colliders;
  std::vector<CharacterJoint*> _joints;
  // What a step walks, each in the order of the lists above: bodies that no ragdoll places,
  // simulated bodies, colliders with their own object. Made again after a change to the lists
  // or to a body's ragdoll or motion, so that a step does not look at every body for them.
  std::vector<RigidBody*> _looseBodies, _simulatedBodies;
  std::vector<Collider*> _standalones;
  bool _walksStale = true;
  std::vector<Collider*> _below;
  std::vector<Handle<RigidBody>> _bodiesToEnter;
  std::vector<Handle<Collider>> _collidersToEnter;
  std::vector<Handle<Collider>> _movedStatics;  // static colliders awake for the coming step
  bool _jointsPending = false;
  std::vector<PhysicsStepListener*> _listeners;
  std::vector<PairKey> _touching, _touchingNow;  // sorted
  std::vector<PairKey> _touchingOrder;           // the last step's touching pairs in manifold order
  std::vector<TriggerPair> _triggers;            // sorted by key
  std::vector<std::uint32_t> _triggersBySecond;  // indices into _triggers, sorted by (b, a)
  bool _bySecondStale = false;                   // _triggers changed since it was sorted
  std::vector<PairKey> _triggersNow;
  std::vector<PairKey> _triggersOrder;  // the last step's trigger overlaps in the order they were found
  bool _triggerEnded = false;           // a pair of _triggers ended since the last step
  std::vector<ContactEvent> _contactEvents;
  std::vector<ContactData> _contactData;
  std::vector<TriggerEvent> _triggerEvents;
  std::vector<TriggerEvent> _triggerLeaves;  // scratch: this step's leaving pairs
  std::uint32_t _collections = 0;  // contact collections so far
  bool _pairsEnded = false;        // a collider's pairs ended since the last collection
  long _steps = 0;
  double _bulletSeconds = 0;
  Collision _collision;
  bool _stepping = false;
  bool _syncingForStep = false;    // Step brings Bullet in line with the scene
  bool _boundsLeftToStep = false;  // objects moved then whose bounds the step refreshes
};
