#pragma once
// Bullet's world, made to cost in what moves rather than in everything it holds:
//  - islands are solved in Bullet's order, each on its own, with each island's joints found in one
//    walk along the joints sorted by island (Bullet walks all of them for every island, which grows
//    with the square of a crowd; and it gathers small islands into batches, which for a battle's
//    whole ragdolls outgrew the cache between the solver's passes);
//  - bodies and joints leave in constant time (Bullet finds them by a walk from the start);
//  - islands are numbered over the simulated bodies only, not every object of the world;
//  - kinematic bodies stay out of the walks over moving bodies, and their velocities from moves
//    are worked out in the one walk that refreshes bounds;
//  - asleep bodies are passed by where their motion would be predicted;
//  - a body that moves faster than a runner has broadphase bounds that reach over its next step as
//    well, so that what it will meet is found a step ahead (a character's watch area relies on it).
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btHashMap.h>

class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);

  // Makes room for the step's sorted joints and kept velocities, so that the step allocates nothing.
  void Reserve();
  // The linear velocity of a body of the world before the last step.
  btVector3 VelocityBefore(const btCollisionObject& o) const;
  // Set false before a step: a step that moves nothing keeps no velocities.
  void ForgetVelocities() { _velocitiesKept = false; }

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void addConstraint(btTypedConstraint* joint, bool disableCollisionsBetweenLinkedBodies) override;
  void removeConstraint(btTypedConstraint* joint) override;
  void updateAabbs() override;

  // Metres in a step beyond which a body's bounds reach over two steps: 5 m/s at 50 steps a second.
  static constexpr btScalar FAST_MOTION = 0.1f;

 protected:
  void solveConstraints(btContactSolverInfo& solverInfo) override;
  void saveKinematicState(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  // Islands come in rising island order, the order in which Bullet's island manager visits them.
  struct Islands : btSimulationIslandManager::IslandCallback {
    void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                       int island) override;
    btContactSolverInfo* info = nullptr;
    btConstraintSolver* solver = nullptr;
    btDispatcher* dispatcher = nullptr;
    btTypedConstraint** joints = nullptr;
    int jointCount = 0;
    int next = 0;
  };

  // Where each body or joint stands in Bullet's list of them; a removal swaps the last one into
  // its place as Bullet's own does, so the list keeps the order Bullet gives it.
  template <class T>
  struct Places {
    void Added(const btAlignedObjectArray<T*>& list, int sizeBefore) {
      if (list.size() > sizeBefore) at.insert(btHashPtr(list[list.size() - 1]), list.size() - 1);
    }
    void Remove(btAlignedObjectArray<T*>& list, T* item) {
      const int* found = at.find(btHashPtr(item));
      if (!found) return;
      const int i = *found, last = list.size() - 1;
      at.remove(btHashPtr(item));
      if (i != last) {
        list.swap(i, last);
        at.insert(btHashPtr(list[i]), i);
      }
      list.pop_back();
    }
    btHashMap<btHashPtr, int> at;
  };

  // Bullet's island manager walks every object of the world twice a step to number the moving ones
  // and to store their islands, although a static or kinematic object never joins an island. This
  // one walks the simulated bodies only, in the world's order as Bullet's does (the numbers decide
  // the order in which islands are solved); the others get Bullet's marks for "no island" once, as
  // they enter the world.
  struct IslandManager : btSimulationIslandManager {
    explicit IslandManager(BulletWorld& world) : world(world) {}
    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld*) override;
    BulletWorld& world;
  };

  static int IslandOf(const btTypedConstraint* c);
  void ReachFurther(btCollisionObject& o);
  // The simulated bodies in the order of the world's objects.
  const btAlignedObjectArray<btCollisionObject*>& Moving();

  IslandManager _islandManager;
  btAlignedObjectArray<btCollisionObject*> _moving;
  bool _movingStale = true;
  Places<btRigidBody> _bodyPlaces;
  Places<btTypedConstraint> _jointPlaces;
  Islands _islands;
  btAlignedObjectArray<btVector3> _velocitiesBefore;
  bool _velocitiesKept = false;
  bool _kinematicStateDue = false;  // from the step's start to its walk over the bounds
  btScalar _kinematicStep = 0;
};
