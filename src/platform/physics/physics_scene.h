#pragma once
// The inside of the physics world, for the physics components only: the Bullet world, the bodies,
// colliders and joints of the live scene, and the pairs that touch or overlap. Registering and
// removing an object costs in its own shapes, pairs and joints, never in the size of the world:
// objects enter Bullet at the next step (or query), where their transforms have them, so a crowd
// made and placed in one frame is added once, each at its place.
//
// Its sources, by job: physics_scene.cpp the structure (bodies, colliders and their Bullet
// objects), physics_joints.cpp the joints, physics_step.cpp the step and what brings Bullet in line
// with the scene before it, physics_parking.cpp the bodies left unmoved and the watch areas beside
// them, physics_queries.cpp the casts. Bullet's own parts that the layer replaces are in
// physics_scene_bullet.h; the pairs that touch are the contact tracker's.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/assert.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_entry.h"
#include "platform/physics/physics_world.h"

class ActiveRagdoll;
class CharacterJoint;
class Collider;
class RigidBody;
class SceneObject;
class Transform;
class WatchArea;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btVector3;

class PhysicsScene {
 public:
  explicit PhysicsScene(Engine& engine);
  ~PhysicsScene();

  static PhysicsScene& Of(Engine& engine) { return PhysicsWorld::Of(engine).Scene(); }

  void Step(float dt);
  PhysicsStats Stats() const;
  Vector3 Gravity() const { return _gravity; }
  void SetGravity(const Vector3& g);
  int SolverIterations() const;
  void SetSolverIterations(int iterations);
  // Bullet's world as the layer keeps it, for the benchmarks that step the same bodies with Bullet
  // alone.
  const btDiscreteDynamicsWorld& BulletDynamics() const;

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
  // Brings Bullet in line with the scene for a query along a segment (grown by a radius), parked
  // bodies that it could see included.
  void PrepareQuery(const Vector3& from, const Vector3& to, float radius);
  // Moves a body to its object's pose if the transform moved since Bullet last saw it.
  void SyncBodyToTransform(RigidBody& body);

  // A body that follows its animation far from anything is parked: left where Bullet has it, asleep,
  // meeting nothing, until its ragdoll places it again and takes it back (ActiveRagdoll).
  void Park(RigidBody& body);
  void Unpark(RigidBody& body);
  // The ragdolls with parked bodies, which every query first asks to bring their bodies up to date.
  void ParkedRagdoll(ActiveRagdoll& ragdoll, bool parked);
  void RefreshBoundsOf(RigidBody& body);  // after its ragdoll placed it
  void AddWatch(WatchArea& watch, const btVector3& low, const btVector3& high);
  void MoveWatch(WatchArea& watch, const btVector3& low, const btVector3& high);
  void RemoveWatch(WatchArea& watch);

 private:
  friend class PhysicsWorld;  // its queries look into the Bullet world
  struct Bullet;

  // ---- structure (physics_scene.cpp)
  void MakeRoom();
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
  void Enter(RigidBody& body);
  void EnterPending();
  // The lists of bodies, colliders and joints: each element knows its index, so it leaves in constant time.
  template <class T>
  void PushIn(std::vector<T*>& list, T& item);
  template <class T>
  void SwapOut(std::vector<T*>& list, T& item);

  // ---- joints (physics_joints.cpp)
  void BuildJoints();
  void DropJointsOf(RigidBody& body);
  void DropJoint(CharacterJoint& joint);
  void PutInSolver(CharacterJoint& joint, bool in);

  // ---- parking (physics_parking.cpp)
  void BringParkedUpToDate(const Vector3& from, const Vector3& to, float radius);  // before a query
  void DetachWatches();        // the world goes before its characters

  // ---- stepping (physics_step.cpp)
  void RefreshBounds(btCollisionObject& object);
  void FitBounds(btCollisionObject& object);  // of a body fallen asleep
  void RefreshWalks();
  void RemoveDestroyed();
  void AfterBulletStep();

  static constexpr std::size_t NO_INDEX = std::numeric_limits<std::size_t>::max();

  ContactTracker _contacts;  // before the Bullet world, whose narrow phase tells it trigger overlaps
  Engine& _engine;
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
  std::vector<ActiveRagdoll*> _parkedRagdolls;
  std::vector<WatchArea*> _watches;
  long _steps = 0;
  double _bulletSeconds = 0;
  bool _stepping = false;
  bool _syncingForStep = false;    // Step brings Bullet in line with the scene
  bool _boundsLeftToStep = false;  // objects moved then whose bounds the step refreshes
};

template <class T>
void PhysicsScene::SwapOut(std::vector<T*>& list, T& item) {
  _walksStale = true;
  const std::size_t i = item._worldIndex;
  RS_ASSERT(i < list.size() && list[i] == &item, "an object leaves a list it is not on");
  list[i] = list.back();
  list[i]->_worldIndex = i;
  list.pop_back();
  item._worldIndex = NO_INDEX;
}

template <class T>
void PhysicsScene::PushIn(std::vector<T*>& list, T& item) {
  _walksStale = true;
  item._worldIndex = list.size();
  list.push_back(&item);
}
