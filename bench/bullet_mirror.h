// A world of Bullet's own parts (its broadphase, pair cache, dispatcher, solver and world, none of
// the physics layer's) that holds copies of the game's Bullet objects: the same shapes, masses,
// materials, joints, groups and masks, with the game's pair filter. Brought to the game's states
// before it steps (poses, velocities, which bodies are awake), it does the work Bullet alone would
// do for the same bodies in the same states, so that the game's frame can be measured against it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>

#include "platform/physics/pair_filter.h"

class Resources;

class BulletMirror {
 public:
  // `resources`: the game's content, whose layer table the pairs are filtered by.
  BulletMirror(const btDiscreteDynamicsWorld& game, Resources& resources);
  ~BulletMirror();
  BulletMirror(const BulletMirror&) = delete;
  BulletMirror& operator=(const BulletMirror&) = delete;

  // Every object and joint of the game's world copied or brought up to date, the copies of those
  // that left it removed; each body where the game has it, moving as it moves, awake if it is.
  void Follow();
  // Bullet's steps, as the layer takes them (one fixed step each).
  void Step(int steps, float dt);

  int Objects() const { return _world.getNumCollisionObjects(); }
  int Joints() const { return _world.getNumConstraints(); }
  int Pairs() const { return _broadphase.getOverlappingPairCache()->getNumOverlappingPairs(); }
  int Manifolds() const { return _dispatcher.getNumManifolds(); }
  // Simulated bodies not asleep.
  int Awake() const;

 private:
  struct Copy {
    std::unique_ptr<btCollisionObject> object;
    const btCollisionShape* shape = nullptr;
    void* entry = nullptr;
    int group = 0, mask = 0;
    bool seen = false;
  };
  struct Joint {
    std::unique_ptr<btGeneric6DofConstraint> constraint;
    const btRigidBody* a = nullptr;
    const btRigidBody* b = nullptr;
    bool seen = false;
  };
  void Add(const btCollisionObject& original, Copy& copy);
  void Remove(Copy& copy);
  void Place(const btCollisionObject& original, Copy& copy);
  btRigidBody* CopyOf(const btRigidBody& original);
  void FollowJoints();

  const btDiscreteDynamicsWorld& _game;
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
  PairFilter _filter;
  std::unordered_map<const btCollisionObject*, Copy> _copies;
  std::unordered_map<const btTypedConstraint*, Joint> _joints;
};
