#include "platform/physics/physics_scene.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btHashMap.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/assert.h"
#include "platform/block_pool.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

using namespace BulletConvert;

namespace {
// Bullet's memory comes from the block pool: its broadphase drops and makes tree nodes as bodies
// fall asleep and wake, and its arrays grow with a battle. Bullet frees without a size, so each
// block carries the size it was asked for ahead of what Bullet gets.
constexpr std::size_t BULLET_HEADER = 16;
void* BulletAllocate(std::size_t size) {
  auto* block = static_cast<std::byte*>(BlockPool::Allocate(size + BULLET_HEADER));
  *reinterpret_cast<std::size_t*>(block) = size;
  return block + BULLET_HEADER;
}
void BulletFree(void* memory) {
  if (!memory) return;
  std::byte* block = static_cast<std::byte*>(memory) - BULLET_HEADER;
  BlockPool::Free(block, *reinterpret_cast<std::size_t*>(block) + BULLET_HEADER);
}
// Set before anything of Bullet is made: a block must go back to the allocator it came from.
[[maybe_unused]] const bool BULLET_MEMORY_POOLED = (btAlignedAllocSetCustom(BulletAllocate, BulletFree), true);

constexpr float MAX_QUERY_DISTANCE = 1e4f;
// Bullet keeps contact points a little apart; closer than this counts as touching.
constexpr float TOUCH_DISTANCE = 0.01f;
// A body that stays below its sleeping speeds this long (seconds) goes to sleep.
constexpr float STILL_TIME_TO_SLEEP = 1.0f;
// Room for the partners of an object made with it, so that pairs coming and going in a running
// battle allocate nothing.
constexpr std::size_t PARTNERS_RESERVED = 32;
constexpr std::size_t NO_INDEX = std::numeric_limits<std::size_t>::max();

// What a pair's test needs to know of a Bullet object is kept in the object itself, so that it is
// read from the two objects alone, without a look into their entries, bodies and colliders: in its
// user index whether it is a trigger and whether its shape is convex throughout (or a compound of
// convex shapes); in its other two user indices the id of the collider whose shape it has (none for
// a compound).
constexpr int TRIGGER_OBJECT = 1;
constexpr int CONVEX_OBJECT = 2;

// A ragdoll's bodies carry its number in the upper half of their broadphase proxies' filter group
// (0: none, or a number too large for it), set as they enter the world; its bones never meet each
// other. A body that the simulation does not move says so in the upper half of its proxy's mask:
// two such bodies have nothing to tell each other. The broadphase offers a pair with both proxies
// at hand, so these are told without a look at the two objects. Bullet's own uses of the group and
// mask (the sweeps of fast bodies, always simulated ones) see its usual values in the lower halves.
constexpr int RAGDOLL_SHIFT = 16;
constexpr int RAGDOLL_NUMBERS = 1 << (31 - RAGDOLL_SHIFT);
constexpr int FILTER_BITS = (1 << RAGDOLL_SHIFT) - 1;
constexpr int HELD_BODY = 1 << RAGDOLL_SHIFT;
bool BothHeld(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  return a->m_collisionFilterMask & b->m_collisionFilterMask & HELD_BODY;
}
int RagdollNumber(const RigidBody& b) {
  const std::uint32_t n = b.Ragdoll() ? b.Ragdoll()->Id().index : 0;
  return n < RAGDOLL_NUMBERS ? static_cast<int>(n) : 0;
}
bool BonesOfOneRagdoll(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  const int ra = a->m_collisionFilterGroup >> RAGDOLL_SHIFT;
  return ra > 0 && ra == b->m_collisionFilterGroup >> RAGDOLL_SHIFT;
}

PhysicsEntry* EntryOf(const btCollisionObject* o) { return static_cast<PhysicsEntry*>(o->getUserPointer()); }
PhysicsEntry* EntryOf(const btBroadphaseProxy* p) { return EntryOf(static_cast<btCollisionObject*>(p->m_clientObject)); }

void EmptyCompound(btCompoundShape& compound) {
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
}

// The collider of an entry that a Bullet contact or hit refers to (a child index for compound bodies).
Collider* ColliderOf(const PhysicsEntry& e, int childIndex) {
  if (e.collider) return e.collider;
  return e.body->ColliderAt(childIndex);
}

bool PassesQuery(const PhysicsEntry& e, std::uint32_t mask, QueryTriggers triggers) {
  if (!((mask >> e.Owner().Layer()) & 1u)) return false;
  return !(e.IsTrigger() && triggers == QueryTriggers::Ignore);
}

// A sphere or a capsule is a segment (a point for a sphere) grown by a radius.
bool Rounded(const btConvexShape& s, const btTransform& t, btVector3& from, btVector3& to, btScalar& radius) {
  if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    from = to = t.getOrigin();
    radius = static_cast<const btSphereShape&>(s).getRadius();
    return true;
  }
  if (s.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
  const auto& capsule = static_cast<const btCapsuleShape&>(s);
  const btVector3 half = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  from = t.getOrigin() - half;
  to = t.getOrigin() + half;
  radius = capsule.getRadius();
  return true;
}

// The squared distance between two segments (either may be a point).
btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  constexpr btScalar TINY = 1e-12f;
  btScalar s = 0, t = 0;
  if (a <= TINY && e <= TINY) return r.length2();
  if (a <= TINY) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= TINY) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > TINY ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// A sphere and a box: the sphere's centre against the box's core (the box less its margin), within
// both margins (a sphere's margin is its radius), as the distance test on the cores measures it.
bool SphereBoxOverlap(const btSphereShape& s, const btTransform& ts, const btBoxShape& box, const btTransform& tb) {
  const btVector3 p = tb.invXform(ts.getOrigin());
  const btVector3& core = box.getHalfExtentsWithoutMargin();
  const btVector3 nearest(btClamped(p.x(), -core.x(), core.x()), btClamped(p.y(), -core.y(), core.y()),
                          btClamped(p.z(), -core.z(), core.z()));
  const btScalar reach = s.getMargin() + box.getMargin();
  return (p - nearest).length2() <= reach * reach;
}

// Whether two convex shapes overlap: spheres and capsules by the distance of their segments, a
// sphere and a box by the sphere's distance from the box, other shapes by a distance test on their
// cores, which stops at the first proof of overlap instead of measuring how deep it goes.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btVector3 fromA, toA, fromB, toB;
  btScalar radiusA, radiusB;
  if (Rounded(a, ta, fromA, toA, radiusA) && Rounded(b, tb, fromB, toB, radiusB)) {
    const btScalar reach = radiusA + radiusB;
    return SegmentDistance2(fromA, toA, fromB, toB) <= reach * reach;
  }
  const int kindA = a.getShapeType(), kindB = b.getShapeType();
  if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
    return SphereBoxOverlap(static_cast<const btSphereShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
  if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
    return SphereBoxOverlap(static_cast<const btSphereShape&>(b), tb, static_cast<const btBoxShape&>(a), ta);
  const btVector3 between = tb.getOrigin() - ta.getOrigin();
  btGjkEpaSolver2::sResults result;
  if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, between, result)) return true;  // the cores meet
  return result.distance <= a.getMargin() + b.getMargin();
}

bool AllConvex(const btCollisionShape& shape) {
  if (shape.isConvex()) return true;
  if (!shape.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!compound.getChildShape(i)->isConvex()) return false;
  return true;
}

// Written when the object takes its shape.
void Describe(btCollisionObject& o, bool trigger, const Collider* single) {
  o.setUserIndex((trigger ? TRIGGER_OBJECT : 0) | (AllConvex(*o.getCollisionShape()) ? CONVEX_OBJECT : 0));
  const ObjectId id = single ? single->Id() : ObjectId{};
  o.setUserIndex2(static_cast<int>(id.index));
  o.setUserIndex3(static_cast<int>(id.generation));
}
ObjectId ColliderIdOf(const btCollisionObject& o) {
  return {static_cast<std::uint32_t>(o.getUserIndex2()), static_cast<std::uint32_t>(o.getUserIndex3())};
}
}  // namespace

SceneObject& PhysicsEntry::Owner() const { return collider ? collider->GetSceneObject() : body->GetSceneObject(); }
bool PhysicsEntry::IsTrigger() const { return collider && collider->IsTrigger(); }

bool PhysicsScene::Simulated(const PhysicsEntry& e) { return e.body && e.body->Simulated(); }

bool PhysicsScene::FollowsInBattle(const PhysicsEntry& e) {
  return e.body && !e.body->Simulated() && e.body->_ragdoll && e.body->_ragdoll->Mode() == RagdollMode::Active;
}

bool PhysicsScene::InContact(const PhysicsEntry& a, const PhysicsEntry& b) {
  if (Simulated(a) || Simulated(b)) return true;
  // A running ragdoll that follows its animation still meets the static world where that is heard
  // (lethal scenery); nothing else comes of such a contact.
  if (!((a.hears | b.hears) & HEARS_COLLISIONS)) return false;
  return (FollowsInBattle(a) && !b.body) || (FollowsInBattle(b) && !a.body);
}

struct PhysicsScene::Bullet {
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const PhysicsEntry& a = *EntryOf(p0);
      const PhysicsEntry& b = *EntryOf(p1);
      if (!a.body && !b.body) return false;  // two static colliders never meet
      if (a.body == b.body) return false;    // a trigger riding on its own body
      if (a.body && b.body && a.body->Ragdoll() && a.body->Ragdoll() == b.body->Ragdoll()) return false;
      if (a.IsTrigger() || b.IsTrigger()) {
        if (!((a.hears | b.hears) & HEARS_TRIGGERS)) return false;  // an overlap that nobody hears
      } else if (!PhysicsScene::InContact(a, b)) {
        return false;  // two solids with nothing to tell each other
      }
      return PhysicsLayers::Table().Collides(a.Owner().Layer(), b.Owner().Layer());
    }
  };

  // Bullet's pair cache finds the pairs of one object by a walk over every pair; this one keeps
  // each object's partners, so that adding and removing an object costs in its own pairs only. Each
  // side of a pair keeps where it stands in the other's list: the ground is a partner of every body
  // standing on it, and a body leaving it is found in its own short list, not the ground's long one.
  struct PairCache : btHashedOverlappingPairCache {
    using Partners = decltype(PhysicsEntry::partners);
    static Partners& PartnersOf(const btBroadphaseProxy* p) { return EntryOf(p)->partners; }
    // Takes the partner at i out of the list, the last one moving into its place.
    static void DropAt(Partners& list, std::size_t i) {
      list[i] = list.back();
      list.pop_back();
      if (i < list.size()) PartnersOf(list[i].proxy)[list[i].back].back = static_cast<std::uint32_t>(i);
    }
    static void Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
      Partners& la = PartnersOf(a);
      Partners& lb = PartnersOf(b);
      la.push_back({b, static_cast<std::uint32_t>(lb.size())});
      lb.push_back({a, static_cast<std::uint32_t>(la.size() - 1)});
    }
    static void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
      Partners& la = PartnersOf(a);
      Partners& lb = PartnersOf(b);
      const bool fromA = la.size() <= lb.size();
      Partners& shorter = fromA ? la : lb;
      const btBroadphaseProxy* other = fromA ? b : a;
      const auto it = std::find_if(shorter.begin(), shorter.end(), [other](const auto& p) { return p.proxy == other; });
      if (it == shorter.end()) return;
      const std::size_t inShorter = static_cast<std::size_t>(it - shorter.begin()), inLonger = it->back;
      // Each list as it was when every pair's two places were looked up with a walk: a first, then b.
      if (fromA) {
        DropAt(la, inShorter);
        DropAt(lb, inLonger);
      } else {
        DropAt(la, inLonger);
        DropAt(lb, inShorter);
      }
    }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
      // The broadphase offers every pair it still finds overlapping each time a proxy moves. One
      // that is known stays as it is (Bullet keeps it too, whatever its filter says now; a change
      // that matters to the filter readds the object, which ends its pairs): no second look.
      // Most of what a crowd offers is its ragdolls' bones meeting their own, and much of the rest
      // bodies held on their animation meeting each other: told from the two proxies alone, before
      // a look-up (such a pair is never known: the filter refuses it).
      if (BonesOfOneRagdoll(a, b) || BothHeld(a, b)) return nullptr;
      if (btBroadphasePair* known = findPair(a, b)) return known;
      const int before = getNumOverlappingPairs();
      btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
      if (pair && getNumOverlappingPairs() != before) Link(a, b);
      return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
      const int before = getNumOverlappingPairs();
      void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
      if (getNumOverlappingPairs() != before) Unlink(a, b);
      return info;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
      Partners& list = PartnersOf(proxy);
      while (!list.empty()) {
        const std::size_t left = list.size();
        btBroadphaseProxy* partner = list.back().proxy;
        removeOverlappingPair(proxy, partner, dispatcher);
        if (list.size() != left) continue;
        Unlink(proxy, partner);  // a partner Bullet no longer pairs with
        if (list.size() == left) list.pop_back();
      }
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
      for (const PhysicsEntry::Partner& partner : PartnersOf(proxy))
        if (btBroadphasePair* pair = findPair(proxy, partner.proxy)) cleanOverlappingPair(*pair, dispatcher);
    }
  };

  struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* config, PhysicsScene& scene) : btCollisionDispatcher(config), scene(scene) {
      setNearCallback(&Dispatcher::Near);
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
      static_cast<Dispatcher&>(d).scene.NearPair(pair, d, info);
    }
    PhysicsScene& scene;
  };

  // Bullet's solver grows its scratch arrays as the islands it solves grow, which in a battle means
  // heap allocations in the middle of play (a hit wakes a ragdoll, a fall makes contacts). They are
  // sized before each step for the most the world can ask of a step: a solver body for every
  // simulated body and one for a body it may touch, four points (each with its friction) for every
  // contact manifold (or three for every simulated body, lying on the ground against two others,
  // when that is more), nine rows for every joint in the solver. Sizes grow by half again when a
  // larger world needs more, so that a growing world reserves now and then, not every step.
  struct Solver : btSequentialImpulseConstraintSolver {
    void Reserve(int simulated, int manifolds, int joints, int objects) {
      auto atLeast = [](auto& array, int n) {
        if (array.capacity() < n) array.reserve(n + n / 2);
      };
      const int points = 4 * std::max(manifolds, 3 * simulated);
      atLeast(m_tmpSolverBodyPool, 2 * simulated + 1);
      atLeast(m_kinematicBodyUniqueIdToSolverBodyTable, objects);
      atLeast(m_tmpSolverContactConstraintPool, points);
      atLeast(m_orderTmpConstraintPool, points);
      atLeast(m_tmpSolverContactFrictionConstraintPool, points);
      atLeast(m_orderFrictionConstraintPool, points);
      atLeast(m_tmpSolverNonContactConstraintPool, 9 * joints);
      atLeast(m_orderNonContactConstraintPool, 9 * joints);
      atLeast(m_tmpConstraintSizesPool, joints);
    }
  };

  // Bullet's world, solving its islands in Bullet's order, but finding each island's joints in one
  // walk along the joints sorted by island (Bullet walks all of them for every island it solves,
  // which grows with the square of a crowd). Each island is solved on its own: Bullet gathers small
  // islands into batches of its minimum batch size, and a battle's islands are whole ragdolls, so a
  // batch held a dozen of them and outgrew the cache between the solver's passes over it.
  struct World : btDiscreteDynamicsWorld {
    World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
          btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islandManager(*this) {
      m_islandManager->~btSimulationIslandManager();
      btAlignedFree(m_islandManager);
      m_islandManager = &islandManager;
      m_ownsIslandManager = false;
    }

    static int IslandOf(const btTypedConstraint* c) {
      const int a = c->getRigidBodyA().getIslandTag();
      return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
    }

    // Islands come in rising island order, the order in which Bullet's island manager visits them.
    struct Islands : btSimulationIslandManager::IslandCallback {
      void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                         int island) override {
        if (island < 0) {  // islands not split: everything at once
          solver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, *info, nullptr, dispatcher);
          return;
        }
        if (next > 0 && IslandOf(joints[next - 1]) > island) next = 0;  // out of order: look from the start
        while (next < jointCount && IslandOf(joints[next]) < island) ++next;
        const int first = next;
        while (next < jointCount && IslandOf(joints[next]) == island) ++next;
        solver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, next > first ? &joints[first] : nullptr,
                           next - first, *info, nullptr, dispatcher);
      }

      btContactSolverInfo* info = nullptr;
      btConstraintSolver* solver = nullptr;
      btDispatcher* dispatcher = nullptr;
      btTypedConstraint** joints = nullptr;
      int jointCount = 0;
      int next = 0;
    };

    void Reserve() {
      auto atLeast = [](auto& array, int n) {
        if (array.capacity() < n) array.reserve(n + n / 2);
      };
      atLeast(m_sortedConstraints, getNumConstraints());
      atLeast(velocitiesBefore, getNumCollisionObjects());
    }

    void solveConstraints(btContactSolverInfo& solverInfo) override {
      m_sortedConstraints.resize(m_constraints.size());
      for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
      m_sortedConstraints.quickSort([](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(a) < IslandOf(b); });
      islands.info = &solverInfo;
      islands.solver = m_constraintSolver;
      islands.dispatcher = getDispatcher();
      islands.joints = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
      islands.jointCount = m_sortedConstraints.size();
      islands.next = 0;
      m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
      m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands);
      m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
    }

    // Bullet finds a body in its list of moving bodies, and a joint in its list of joints, by a walk
    // from the start, which made taking a crowd out of the world quadratic. Each one's place is kept
    // here instead; a removal swaps the last one into it as Bullet's own does, so both lists keep the
    // order Bullet gives them.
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
    // Bullet's island manager walks every object of the world twice a step to number the moving
    // ones and to store their islands, although a static or kinematic object never joins an
    // island. This one walks the simulated bodies only, in the world's order as Bullet's does (the
    // numbers decide the order in which islands are solved); the others get Bullet's marks for
    // "no island" once, as they enter the world.
    struct IslandManager : btSimulationIslandManager {
      explicit IslandManager(World& world) : world(world) {}
      void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        const btAlignedObjectArray<btCollisionObject*>& moving = world.Moving();
        for (int i = 0; i < moving.size(); ++i) {
          btCollisionObject* o = moving[i];
          RS_ASSERT(!o->isStaticOrKinematicObject(), "a body changed its motion without leaving the world");
          o->setIslandTag(i);
          o->setCompanionId(-1);
          o->setHitFraction(1);
        }
        initUnionFind(moving.size());
        findUnions(dispatcher, colWorld);
      }
      void storeIslandActivationState(btCollisionWorld*) override {
        const btAlignedObjectArray<btCollisionObject*>& moving = world.Moving();
        for (int i = 0; i < moving.size(); ++i) {
          btCollisionObject* o = moving[i];
          o->setIslandTag(getUnionFind().find(i));
          getUnionFind().getElement(i).m_sz = o->getWorldArrayIndex();
          o->setCompanionId(-1);
        }
      }
      World& world;
    };
    // The simulated bodies in the order of the world's objects.
    const btAlignedObjectArray<btCollisionObject*>& Moving() {
      if (!movingStale) return moving;
      movingStale = false;
      moving.resize(0);
      for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) moving.push_back(m_nonStaticRigidBodies[i]);
      moving.quickSort([](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
      });
      return moving;
    }
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
      btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
      movingStale = true;
      if (!o->isStaticOrKinematicObject()) return;
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      o->setHitFraction(1);
    }
    void removeCollisionObject(btCollisionObject* o) override {
      movingStale = true;  // the last object takes the place of the one that leaves
      btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    IslandManager islandManager;
    btAlignedObjectArray<btCollisionObject*> moving;
    bool movingStale = true;

    void addRigidBody(btRigidBody* body) override {
      const int before = m_nonStaticRigidBodies.size();
      btDiscreteDynamicsWorld::addRigidBody(body);
      bodyPlaces.Added(m_nonStaticRigidBodies, before);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
      // Bullet's walks over its moving bodies (gravity, integration, sleeping, motion states,
      // forces) pass a kinematic body by, as it never sleeps: it stays out of their list.
      if (body->isKinematicObject()) {
        addCollisionObject(body, group, mask);
        return;
      }
      const int before = m_nonStaticRigidBodies.size();
      btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
      bodyPlaces.Added(m_nonStaticRigidBodies, before);
    }
    void removeRigidBody(btRigidBody* body) override {
      bodyPlaces.Remove(m_nonStaticRigidBodies, body);
      movingStale = true;
      btCollisionWorld::removeCollisionObject(body);
    }
    void addConstraint(btTypedConstraint* joint, bool disableCollisionsBetweenLinkedBodies) override {
      const int before = m_constraints.size();
      btDiscreteDynamicsWorld::addConstraint(joint, disableCollisionsBetweenLinkedBodies);
      jointPlaces.Added(m_constraints, before);
    }
    void removeConstraint(btTypedConstraint* joint) override {
      jointPlaces.Remove(m_constraints, joint);
      joint->getRigidBodyA().removeConstraintRef(joint);
      joint->getRigidBodyB().removeConstraintRef(joint);
    }
    Places<btRigidBody> bodyPlaces;
    Places<btTypedConstraint> jointPlaces;

    // Before a step Bullet walks every object to work out the kinematic bodies' velocities from
    // their moves, and then again to refresh the bounds of the awake ones. Nothing in between reads
    // a kinematic body (gravity and the prediction of motion move only the simulated ones), so both
    // happen in the one walk over the bounds, in the same order. The simulated bodies' velocities
    // from before the step (a new contact tells them) are kept here, before gravity changes them;
    // the others' in that walk, each by its index in the world.
    void saveKinematicState(btScalar timeStep) override {
      velocitiesBefore.resize(m_collisionObjects.size());
      for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        velocitiesBefore[body->getWorldArrayIndex()] = body->getLinearVelocity();
      }
      kinematicStep = timeStep;
      kinematicStateDue = velocitiesKept = true;
    }
    // Bullet damps every simulated body's speeds and predicts its motion before a step, asleep or
    // not, although most of a battle's fallen lie asleep. An asleep body is passed by: it does not
    // move in the step, and what the prediction writes (the pose it would reach) is read only for
    // an awake body, whose pose is predicted afresh at the start of every step it is awake. A body
    // at rest has no speed to damp either: damping zero would give zero again.
    void predictUnconstraintMotion(btScalar timeStep) override {
      for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        if (!body->getLinearVelocity().isZero() || !body->getAngularVelocity().isZero()) body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
      }
    }
    // A crowd's objects are more than the cache holds, each a few lines of its own somewhere in
    // memory: the walk asks for those of an object some places ahead while it works on this one.
    static constexpr int PREFETCH_AHEAD = 6;
    static void Prefetch(const btCollisionObject& o) {
      // Its transforms, velocities from moves, shape and proxy, flags and activation.
      constexpr int LINES = 5, LINE = 64;
      for (int line = 0; line < LINES; ++line) __builtin_prefetch(reinterpret_cast<const char*>(&o) + line * LINE);
    }
    void updateAabbs() override {
      const bool kinematicState = kinematicStateDue;
      kinematicStateDue = false;
      for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (i + PREFETCH_AHEAD < m_collisionObjects.size()) Prefetch(*m_collisionObjects[i + PREFETCH_AHEAD]);
        if (kinematicState && o->isStaticOrKinematicObject())
          if (btRigidBody* body = btRigidBody::upcast(o)) {
            velocitiesBefore[i] = body->getLinearVelocity();
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
              body->saveKinematicState(kinematicStep);
          }
        if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
      }
    }
    // The linear velocity of a body of the world before the last step.
    btVector3 VelocityBefore(const btCollisionObject& o) const {
      const int i = o.getWorldArrayIndex();
      if (!velocitiesKept || i < 0 || i >= velocitiesBefore.size()) return static_cast<const btRigidBody&>(o).getLinearVelocity();
      return velocitiesBefore[i];
    }

    Islands islands;
    btAlignedObjectArray<btVector3> velocitiesBefore;
    bool velocitiesKept = false;  // a step that moves nothing keeps none
    bool kinematicStateDue = false;  // from the step's start to its walk over the bounds
    btScalar kinematicStep = 0;
  };

  explicit Bullet(PhysicsScene& scene) : dispatcher(&config, scene) {
    pairs.setOverlapFilterCallback(&filter);
    // With Bullet's default of no reach, only a 5 cm margin, a running character's bones were moved
    // in the tree (and their pairs looked for) at every step.
    broadphase.m_prediction = BROADPHASE_REACH;
  }

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  Filter filter;
  PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCompoundShape shapeless{false};  // the shape of every body without colliders
  Solver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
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

PhysicsScene::PairKey PhysicsScene::KeyOf(ObjectId a, ObjectId b) { return b.index < a.index ? PairKey{b, a} : PairKey{a, b}; }

PhysicsScene::PairKey PhysicsScene::KeyOf(const Collider& a, const Collider& b) { return KeyOf(a.Id(), b.Id()); }

PhysicsScene::PhysicsScene() : _bt(std::make_unique<Bullet>(*this)) {
  _bt->world.setGravity(ToBt(_gravity));
  // Bullet refreshes the bounds of awake objects only; whatever the layer moves itself (bodies,
  // standalone colliders) has its bounds refreshed where it is placed.
  _bt->world.setForceUpdateAllAabbs(false);
  gDeactivationTime = STILL_TIME_TO_SLEEP;
  for (auto* v : {&_touching, &_touchingNow, &_touchingOrder, &_triggersNow, &_triggersOrder}) v->reserve(256);
  _triggers.reserve(256);
  _triggersBySecond.reserve(256);
  _contactEvents.reserve(128);
  _contactData.reserve(512);
  _triggerEvents.reserve(64);
  _triggerLeaves.reserve(64);
  _movedStatics.reserve(64);
  _collision.contacts.reserve(16);
}

PhysicsScene::~PhysicsScene() {
  // Components outlive the world only when the engine is torn down without a scene unload.
  while (!_joints.empty()) RemoveJoint(*_joints.back());
  while (!_colliders.empty()) RemoveCollider(*_colliders.back());
  while (!_bodies.empty()) RemoveBody(*_bodies.back());
}

void PhysicsScene::SetGravity(const Vector3& g) {
  _gravity = g;
  _bt->world.setGravity(ToBt(g));
  for (RigidBody* b : _bodies) b->ApplySettings();
}

void PhysicsScene::AddStepListener(PhysicsStepListener* listener) { _listeners.push_back(listener); }

void PhysicsScene::RemoveStepListener(PhysicsStepListener* listener) {
  // Each listens once; a crowd leaving in the order it came finds each one near the front.
  if (auto it = std::find(_listeners.begin(), _listeners.end(), listener); it != _listeners.end()) _listeners.erase(it);
}

// ---- structure ---------------------------------------------------------------------------------

void PhysicsScene::MakeRoom() {
  // A battle touches about a third of a pair per body and overlaps half a trigger pair per body:
  // room for one of each per body, made while the world grows, leaves a step nothing to grow.
  const std::size_t n = _bodies.size();
  auto room = [n](auto& list) {
    if (list.capacity() < n) list.reserve(n + n / 2);
  };
  room(_touching);
  room(_touchingNow);
  room(_touchingOrder);
  room(_triggersNow);
  room(_triggersOrder);
  room(_triggers);
  room(_triggersBySecond);
  room(_contactData);
}

RigidBody* PhysicsScene::BodyOn(const SceneObject& o) const {
  for (const auto& c : o.Components())
    if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->_world == this) return b;
  return nullptr;
}

void PhysicsScene::CollidersBelow(const Transform& t, const RigidBody& body, std::vector<Collider*>& out) const {
  const SceneObject& o = t.GetSceneObject();
  if (&o != &body.GetSceneObject() && BodyOn(o)) return;
  for (const auto& c : o.Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->_world == this) out.push_back(collider);
  for (const Transform* child : t.Children()) CollidersBelow(*child, body, out);
}

RigidBody* PhysicsScene::FindBody(Collider& collider) const {
  for (Transform* t = &collider.GetTransform(); t; t = t->Parent())
    if (RigidBody* b = BodyOn(t->GetSceneObject())) return b;
  return nullptr;
}

void PhysicsScene::AddBody(RigidBody& body) {
  RS_ASSERT(!_stepping, "bodies cannot be added during a physics step");
  body._world = this;
  body._entry = std::make_unique<PhysicsEntry>(PhysicsEntry{&body, nullptr, {}});
  body._entry->partners.reserve(PARTNERS_RESERVED);
  btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, &_bt->shapeless);
  body._body = new btRigidBody(info);
  body._body->setUserPointer(body._entry.get());
  PushIn(_bodies, body);
  MakeRoom();
  _bodiesToEnter.emplace_back(&body);
  // Colliders below that belonged to a body further up (or to none) move to this one.
  _below.clear();
  CollidersBelow(body.GetTransform(), body, _below);
  for (Collider* c : _below) {
    if (c->_body == &body || !c->CanMove()) continue;
    Detach(*c);
    c->_body = &body;
    Attach(*c);
  }
  RebuildBody(body);
}

void PhysicsScene::RemoveBody(RigidBody& body, bool collidersGone) {
  RS_ASSERT(!_stepping, "bodies cannot be removed during a physics step");
  DropJointsOf(body);
  if (body._body->isInWorld()) _bt->world.removeRigidBody(body._body);
  SwapOut(_bodies, body);
  // Its colliders fall to the next body up, or become static.
  _below.clear();
  if (!collidersGone) CollidersBelow(body.GetTransform(), body, _below);
  body._world = nullptr;
  for (Collider* c : _below) {
    if (c->_body != &body) continue;
    if (c->Standalone()) RemoveStandalone(*c);
    c->_body = nullptr;
    if (!c->IsAlive()) continue;  // destroyed with it, on its way out too: it moves to no other body
    c->_body = FindBody(*c);
    Attach(*c);
  }
  body._colliders.clear();
  body._compound.reset();
  delete body._body;
  body._body = nullptr;
  body._shape = nullptr;
  body._entry.reset();
}

void PhysicsScene::Attach(Collider& c) {
  if (c._isTrigger || !c._body) {
    AddStandalone(c);
    return;
  }
  c._body->_colliders.push_back(&c);
  RebuildBody(*c._body);
}

void PhysicsScene::Detach(Collider& c) {
  if (c.Standalone()) {
    RemoveStandalone(c);
  } else if (c._body) {
    auto& list = c._body->_colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (c._body->IsAlive()) RebuildBody(*c._body);
    else Strip(*c._body);
  }
}

bool PhysicsScene::TakeApart(RigidBody& b) {
  DropJointsOf(b);  // their frames depend on where the body's centre sits
  const bool inWorld = b._body->isInWorld();
  if (inWorld) {
    WakeBodiesBeside(*b._entry);  // what lay on a part it loses
    _bt->world.removeRigidBody(b._body);
  }
  if (b._compound) EmptyCompound(*b._compound);
  return inWorld;
}

void PhysicsScene::Strip(RigidBody& b) {
  // A body destroyed with its colliders is not made again around what is left of them, nor put back
  // into Bullet's world just before it goes: it leaves now, shapeless, and RemoveBody ends the rest.
  if (!b._body) return;
  TakeApart(b);
  b._shape = &_bt->shapeless;
  b._body->setCollisionShape(b._shape);
}

void PhysicsScene::AddCollider(Collider& c) {
  RS_ASSERT(!_stepping, "colliders cannot be added during a physics step");
  c._world = this;
  c._shape = c.MakeShape(c.GetTransform().LossyScale());
  c._body = FindBody(c);
  if (c._body && !c.CanMove()) {
    Log::Error("a " + std::string(c.GetTypeInfo()->name) + " on \"" + c.GetSceneObject().Name() +
               "\" cannot be part of the body on \"" + c._body->GetSceneObject().Name() + "\"; it stays static");
    c._body = nullptr;
  }
  PushIn(_colliders, c);
  Attach(c);
}

void PhysicsScene::RemoveCollider(Collider& c) {
  RS_ASSERT(!_stepping, "colliders cannot be removed during a physics step");
  SwapOut(_colliders, c);
  Detach(c);
  c._body = nullptr;
  c._world = nullptr;
  EndPairsOf(c, true);
  c._shape.reset();
}

void PhysicsScene::RefilterCollider(Collider& c) {
  if (c.Standalone() && c._object->getBroadphaseHandle()) {
    _bt->world.removeCollisionObject(c._object.get());
    AddStandaloneObject(c);
  }
}

namespace {
// The notices heard by the components of a body's objects (its own and its colliders'), or of a
// standalone collider's (its own and the body it moves with).
std::uint8_t NoticesOf(const RigidBody& b, const std::vector<Collider*>& colliders) {
  std::uint8_t notices = b.GetSceneObject().PhysicsNotices();
  for (const Collider* c : colliders) notices |= c->GetSceneObject().PhysicsNotices();
  return notices;
}
std::uint8_t NoticesOf(const Collider& c, const RigidBody* body) {
  return c.GetSceneObject().PhysicsNotices() | (body ? body->GetSceneObject().PhysicsNotices() : 0);
}
}  // namespace

bool PhysicsScene::WouldMeetMore(const PhysicsEntry& e, std::uint8_t gained) {
  // Trigger overlaps are refused for anything; contacts only between things the simulation does
  // not move.
  return (gained & HEARS_TRIGGERS) || ((gained & HEARS_COLLISIONS) && !Simulated(e));
}

void PhysicsScene::ListenerAdded(RigidBody& b) {
  // The pairs that nobody heard were refused: entering again, the body meets them.
  if (!b._entry || !b._body->isInWorld()) return;  // it hears what it hears when it enters
  if (WouldMeetMore(*b._entry, NoticesOf(b, b._colliders) & ~b._entry->hears)) ReaddBody(b);
}

void PhysicsScene::ListenerAdded(Collider& c) {
  if (!c.Standalone()) {
    if (c._body) ListenerAdded(*c._body);
  } else if (WouldMeetMore(*c._entry, NoticesOf(c, c._body) & ~c._entry->hears)) {
    RefilterCollider(c);
  }
}

void PhysicsScene::AddStandalone(Collider& c) {
  c._entry = std::make_unique<PhysicsEntry>(PhysicsEntry{c._body, &c, {}});
  c._entry->partners.reserve(PARTNERS_RESERVED);
  c._object = std::make_unique<btCollisionObject>();
  c._object->setCollisionShape(c._shape.get());
  c._object->setUserPointer(c._entry.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Like Bullet's own static bodies, a static collider rests: a body asleep on it is not tested
  // against it every step. One that is moved wakes for the step it moves in.
  c._object->setActivationState(ISLAND_SLEEPING);
  if (c._isTrigger) {
    // Triggers are looked at every step, also beside resting bodies.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c._object->setActivationState(DISABLE_DEACTIVATION);
  }
  c._object->setCollisionFlags(flags);
  Describe(*c._object, c._isTrigger, &c);
  _collidersToEnter.emplace_back(&c);
  _walksStale = true;
}

void PhysicsScene::AddStandaloneObject(Collider& c) {
  c._entry->hears = NoticesOf(c, c._body);
  // Bullet's own group and mask for an object of its own, in their lower halves only.
  _bt->world.addCollisionObject(c._object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter & FILTER_BITS);
}

void PhysicsScene::WakeBodiesBeside(const PhysicsEntry& entry) {
  // Bullet leaves a body asleep when what it lies on goes: it would hang in the air.
  for (const PhysicsEntry::Partner& p : entry.partners) {
    const PhysicsEntry& other = *EntryOf(p.proxy);
    if (!other.collider && other.body->Simulated()) other.body->_body->activate(true);
  }
}

void PhysicsScene::RemoveStandalone(Collider& c) {
  if (c._object->getBroadphaseHandle()) {
    if (!c._isTrigger) WakeBodiesBeside(*c._entry);
    _bt->world.removeCollisionObject(c._object.get());
  }
  c._object.reset();
  c._entry.reset();
  _walksStale = true;
}

void PhysicsScene::PlaceStandalone(Collider& c) {
  const Transform& t = c.GetTransform();
  c._syncedPosition = t.Position();
  c._syncedRotation = t.Rotation();
  const Vector3 centre = c._syncedPosition + c._syncedRotation * (t.LossyScale() * c._center);
  c._object->setWorldTransform(ToBt(centre, c._syncedRotation * c.ShapeRotation()));
}

void PhysicsScene::PlaceBody(RigidBody& b) {
  const Transform& t = b.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  b._body->setWorldTransform(ToBt(pos + rot * b._comOffset, rot * b._comRotation));
  b._body->setInterpolationWorldTransform(b._body->getWorldTransform());
  b._syncedPosition = pos;
  b._syncedRotation = rot;
}

void PhysicsScene::RebuildBody(RigidBody& b) {
  if (!b._body) return;
  const bool inWorld = TakeApart(b);

  const Transform& t = b.GetTransform();
  const bool single = b._colliders.size() == 1 && &b._colliders[0]->GetSceneObject() == &b.GetSceneObject();
  if (single) {
    // One collider on the body's own object: the body sits at the collider's centre.
    Collider& c = *b._colliders[0];
    b._shape = c._shape.get();
    b._comOffset = t.LossyScale() * c._center;
    b._comRotation = c.ShapeRotation();
  } else {
    b._shape = &_bt->shapeless;
    if (!b._colliders.empty()) {
      // Colliders on objects below the body, or more than one: a compound of them, made the first
      // time the body needs one.
      if (!b._compound) b._compound = std::make_unique<btCompoundShape>();
      const Vector3 pos = t.Position();
      const Quaternion invRot = glm::inverse(t.Rotation());
      for (Collider* c : b._colliders) {
        const Transform& ct = c->GetTransform();
        const Vector3 centre = ct.Position() + ct.Rotation() * (ct.LossyScale() * c->_center);
        b._compound->addChildShape(ToBt(invRot * (centre - pos), invRot * ct.Rotation() * c->ShapeRotation()),
                                   c->_shape.get());
      }
      b._shape = b._compound.get();
    }
    b._comOffset = Vector3(0);
    b._comRotation = Quaternion(1, 0, 0, 0);
  }
  b._body->setCollisionShape(b._shape);
  Describe(*b._body, false, single ? b._colliders[0] : nullptr);
  PlaceBody(b);
  b.ApplyMotionType();
  b.ApplySettings();
  if (inWorld) Enter(b);
}

void PhysicsScene::ReaddBody(RigidBody& b) {
  if (!b._body) return;
  _walksStale = true;  // called after a change of ragdoll or motion
  if (!b._body->isInWorld()) return;  // not in yet: it enters with the filter of its time
  _bt->world.removeRigidBody(b._body);
  Enter(b);
  RefreshJointsOf(b);  // a body that starts or stops moving takes its joints into the solver or out
}

void PhysicsScene::Enter(RigidBody& b) {
  // Bullet's own group and mask for the body, with its ragdoll's number and whether the simulation
  // moves it (a change of either readds it).
  const bool dynamic = !b._body->isStaticOrKinematicObject();
  b._entry->hears = NoticesOf(b, b._colliders);
  const int group = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
  const int mask = dynamic ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  _bt->world.addRigidBody(b._body, group | (RagdollNumber(b) << RAGDOLL_SHIFT),
                          (mask & FILTER_BITS) | (dynamic ? 0 : HELD_BODY));
  b.ApplySettings();  // adding resets the gravity to the world's
  _jointsPending = true;  // joints waiting for this body can be made now
}

void PhysicsScene::EnterPending() {
  // In the order they came, each where its transform has it now.
  for (const Handle<RigidBody>& h : _bodiesToEnter) {
    RigidBody* b = h.Get();
    if (!b || b->_world != this || b->_body->isInWorld()) continue;
    PlaceBody(*b);
    Enter(*b);
  }
  _bodiesToEnter.clear();
  for (const Handle<Collider>& h : _collidersToEnter) {
    Collider* c = h.Get();
    if (!c || c->_world != this || !c->Standalone() || c->_object->getBroadphaseHandle()) continue;
    PlaceStandalone(*c);
    AddStandaloneObject(*c);
  }
  _collidersToEnter.clear();
}

// ---- joints ------------------------------------------------------------------------------------

void PhysicsScene::AddJoint(CharacterJoint& joint) {
  PushIn(_joints, joint);
  _jointsPending = true;
}

void PhysicsScene::RemoveJoint(CharacterJoint& joint) {
  DropJoint(joint);
  SwapOut(_joints, joint);
}

void PhysicsScene::DropJoint(CharacterJoint& j) {
  if (!j._constraint) return;
  PutInSolver(j, false);
  j._constraint.reset();
  for (RigidBody* b : {j._ownBody, j._otherBody}) {
    if (!b) continue;
    auto& list = b->_joints;
    list.erase(std::remove(list.begin(), list.end(), &j), list.end());
  }
  j._ownBody = j._otherBody = nullptr;
  _jointsPending = true;
}

void PhysicsScene::DropJointsOf(RigidBody& body) {
  while (!body._joints.empty()) DropJoint(*body._joints.back());
}

void PhysicsScene::RefreshJointsOf(RigidBody& body) {
  for (CharacterJoint* j : body._joints)
    PutInSolver(*j, (j->_ownBody && j->_ownBody->Simulated()) || (j->_otherBody && j->_otherBody->Simulated()));
}

void PhysicsScene::PutInSolver(CharacterJoint& j, bool in) {
  // Out of the world rather than switched off: Bullet looks through every constraint of the world
  // for each island it solves, so the joints of crowds held by their animation would cost every step.
  if (j._inSolver == in) return;
  if (in) _bt->world.addConstraint(j._constraint.get(), true);
  else _bt->world.removeConstraint(j._constraint.get());
  j._inSolver = in;
}

void PhysicsScene::BuildJoints() {
  _jointsPending = false;
  for (CharacterJoint* j : _joints) {
    if (j->_constraint || !j->IsAlive()) continue;
    RigidBody* own = j->GetComponent<RigidBody>();
    RigidBody* other = j->connectedBody.Get();
    // Not yet (or never again) buildable: a body joining the world asks for another pass.
    if (!own || !own->InWorld() || (j->connectedBody.Id() && (!other || !other->InWorld()))) continue;
    const Transform& t = j->GetTransform();
    if (!j->_framesReady) {
      // The joint frame in the world now: this rest pose is where the limits are measured from.
      const Vector3 x = Math::Normalized(j->axis);
      const Vector3 z = Math::Normalized(glm::cross(x, j->swingAxis));
      const Vector3 y = glm::cross(z, x);
      const Quaternion frameRot = t.Rotation() * glm::quat_cast(glm::mat3(x, y, z));
      const Vector3 framePos = t.TransformPoint(j->anchor);
      j->_ownFramePos = glm::inverse(t.Rotation()) * (framePos - t.Position());
      j->_ownFrameRot = glm::inverse(t.Rotation()) * frameRot;
      const Vector3 op = other ? other->GetTransform().Position() : Vector3(0);
      const Quaternion oq = other ? other->GetTransform().Rotation() : Quaternion(1, 0, 0, 0);
      j->_otherFramePos = glm::inverse(oq) * (framePos - op);
      j->_otherFrameRot = glm::inverse(oq) * frameRot;
      j->_framesReady = true;
    }
    // Object frames to body frames (a body sits at its collider's centre).
    auto inBody = [](const RigidBody* b, const Vector3& p, const Quaternion& q) {
      const Quaternion inv = glm::inverse(b->_comRotation);
      return ToBt(inv * (p - b->_comOffset), inv * q);
    };
    const btTransform ownFrame = inBody(own, j->_ownFramePos, j->_ownFrameRot);
    btGeneric6DofSpring2Constraint* c;
    if (other)
      c = new btGeneric6DofSpring2Constraint(*other->_body, *own->_body, inBody(other, j->_otherFramePos, j->_otherFrameRot),
                                             ownFrame);
    else
      c = new btGeneric6DofSpring2Constraint(*own->_body, ownFrame);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    c->setAngularLowerLimit(btVector3(j->lowTwistLimit, -j->swing1Limit, -j->swing2Limit) * Math::Deg2Rad);
    c->setAngularUpperLimit(btVector3(j->highTwistLimit, j->swing1Limit, j->swing2Limit) * Math::Deg2Rad);
    j->_constraint.reset(c);
    j->_ownBody = own;
    j->_otherBody = other;
    own->_joints.push_back(j);
    if (other) other->_joints.push_back(j);
    PutInSolver(*j, own->Simulated() || (other && other->Simulated()));
  }
}


// ---- stepping ----------------------------------------------------------------------------------

void PhysicsScene::SyncBodyToTransform(RigidBody& b) {
  if (!b._body->isInWorld()) return;  // it enters where its transform is then
  const Transform& t = b.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  if (pos == b._syncedPosition && rot == b._syncedRotation) return;
  b._syncedPosition = pos;
  b._syncedRotation = rot;
  const btTransform pose = ToBt(pos + rot * b._comOffset, rot * b._comRotation);
  b._body->setWorldTransform(pose);
  if (!b._isKinematic) b._body->setInterpolationWorldTransform(pose);
  b._body->activate(true);
  RefreshBounds(*b._body);
}

void PhysicsScene::FitBounds(btCollisionObject& o) {
  // A body's bounds in the broadphase reach ahead of it while it moves (BROADPHASE_REACH): once it
  // is asleep they shrink to the body, as Bullet's own update would make them, so that the pairs
  // found while it moved end.
  btVector3 low, high;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  _bt->broadphase.setAabbForceUpdate(o.getBroadphaseHandle(), low - threshold, high + threshold, &_bt->dispatcher);
}

void PhysicsScene::RefreshBounds(btCollisionObject& o) {
  // A step refreshes the bounds of every awake object before it looks for pairs, and whatever the
  // layer moves is awake: moves that bring Bullet in line for a step leave their bounds to it.
  if (_syncingForStep) _boundsLeftToStep = true;
  else _bt->world.updateSingleAabb(&o);
}

void PhysicsScene::RefreshWalks() {
  if (!_walksStale) return;
  _walksStale = false;
  _looseBodies.clear();
  _simulatedBodies.clear();
  for (RigidBody* b : _bodies) {
    if (!b->_ragdoll) _looseBodies.push_back(b);
    if (b->Simulated()) _simulatedBodies.push_back(b);
  }
  _standalones.clear();
  for (Collider* c : _colliders)
    if (c->Standalone()) _standalones.push_back(c);
}

void PhysicsScene::SyncFromTransforms() {
  if (!_bodiesToEnter.empty() || !_collidersToEnter.empty()) EnterPending();
  RefreshWalks();
  for (RigidBody* b : _looseBodies) SyncBodyToTransform(*b);
  for (Collider* c : _standalones) {
    const Transform& t = c->GetTransform();
    if (t.Position() == c->_syncedPosition && t.Rotation() == c->_syncedRotation) continue;
    PlaceStandalone(*c);
    if (!c->_isTrigger && c->_object->getActivationState() == ISLAND_SLEEPING) {
      c->_object->forceActivationState(ACTIVE_TAG);
      _movedStatics.emplace_back(c);
    }
    RefreshBounds(*c->_object);
  }
  // A query between that and the step (a step listener's) needs them now.
  if (_boundsLeftToStep && !_syncingForStep) {
    _bt->world.updateAabbs();
    _boundsLeftToStep = false;
  }
}

void PhysicsScene::Step(float dt) {
  // Bodies and colliders destroyed earlier in this frame leave before the step.
  if (Engine::Current().DestructionsPending()) {
    for (std::size_t i = _colliders.size(); i-- > 0;)
      if (!_colliders[i]->IsAlive()) RemoveCollider(*_colliders[i]);
    // Every collider below a destroyed object was destroyed with it and has just gone: no look
    // below such a body for colliders to hand on.
    for (std::size_t i = _bodies.size(); i-- > 0;)
      if (RigidBody* b = _bodies[i]; !b->IsAlive()) RemoveBody(*b, !b->GetSceneObject().IsAlive());
  }

  _syncingForStep = true;
  SyncFromTransforms();
  _syncingForStep = false;
  if (_jointsPending) BuildJoints();
  for (PhysicsStepListener* l : _listeners) l->BeforePhysicsStep(dt);
  RefreshWalks();  // the listeners may have switched bodies' motion
  const int simulated = static_cast<int>(_simulatedBodies.size());

  _triggersNow.clear();
  _bt->solver.Reserve(simulated, _bt->dispatcher.getNumManifolds(), _bt->world.getNumConstraints(),
                      _bt->world.getNumCollisionObjects());
  _bt->world.Reserve();
  _stepping = true;
  _bt->world.velocitiesKept = false;
  const auto start = std::chrono::steady_clock::now();
  _bt->world.stepSimulation(dt, 0);
  _boundsLeftToStep = false;
  _bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++_steps;
  _stepping = false;
  for (const Handle<Collider>& h : _movedStatics)
    if (Collider* c = h.Get(); c && c->Standalone() && !c->_isTrigger) c->_object->forceActivationState(ISLAND_SLEEPING);
  _movedStatics.clear();

  for (RigidBody* b : _simulatedBodies) {
    btRigidBody& rb = *b->_body;
    if (!rb.isActive()) {
      if (!b->_boundsFitted) FitBounds(rb);
      b->_boundsFitted = true;
      continue;
    }
    b->_boundsFitted = false;
    const btVector3 w = rb.getAngularVelocity();
    if (w.length2() > b->_maxAngularVelocity * b->_maxAngularVelocity)
      rb.setAngularVelocity(w * (b->_maxAngularVelocity / w.length()));
    if (!b->_ragdoll) {
      Transform& t = b->GetTransform();
      t.SetPositionAndRotation(b->Position(), b->Rotation());
      b->_syncedPosition = t.Position();
      b->_syncedRotation = t.Rotation();
    }
  }
  CollectContacts();
  DispatchEvents();
}

PhysicsStats PhysicsScene::Stats() const {
  PhysicsStats s;
  s.bodies = static_cast<int>(_bodies.size());
  for (const RigidBody* b : _bodies) {
    if (!b->Simulated()) continue;
    ++s.simulated;
    if (b->_body->isActive()) ++s.awake;
  }
  s.colliders = static_cast<int>(_colliders.size());
  for (const CharacterJoint* j : _joints) s.joints += j->IsBuilt() ? 1 : 0;
  s.solvedJoints = _bt->world.getNumConstraints();
  s.pairs = _bt->pairs.getNumOverlappingPairs();
  s.manifolds = _bt->dispatcher.getNumManifolds();
  s.triggerPairs = static_cast<int>(_triggers.size());
  s.steps = _steps;
  s.bulletSeconds = _bulletSeconds;
  return s;
}

void PhysicsScene::NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const int kindA = a->getUserIndex(), kindB = b->getUserIndex();
  // A trigger needs to know only whether it overlaps, not the contact manifold of a collision;
  // shapes that are not convex take Bullet's own way and are read from their manifold.
  if (((kindA | kindB) & TRIGGER_OBJECT) && (kindA & kindB & CONVEX_OBJECT)) {
    if (dispatcher.needsCollision(a, b)) kindA & TRIGGER_OBJECT ? TestTriggerPair(*a, *b) : TestTriggerPair(*b, *a);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsScene::TestTriggerPair(const btCollisionObject& trigger, const btCollisionObject& other) {
  const ObjectId self = ColliderIdOf(trigger);
  const auto& shape = static_cast<const btConvexShape&>(*trigger.getCollisionShape());
  const btTransform& pose = trigger.getWorldTransform();
  const btCollisionShape& otherShape = *other.getCollisionShape();
  if (!otherShape.isCompound()) {
    if (ConvexOverlap(shape, pose, static_cast<const btConvexShape&>(otherShape), other.getWorldTransform()))
      if (const ObjectId c = ColliderIdOf(other)) AddTriggerOverlap(self, c);
    return;
  }
  const PhysicsEntry& entry = *EntryOf(&other);
  // Each collider of a compound body is tested on its own, after a look at its bounds.
  const auto& compound = static_cast<const btCompoundShape&>(otherShape);
  btVector3 min, max, childMin, childMax;
  shape.getAabb(pose, min, max);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const auto& child = static_cast<const btConvexShape&>(*compound.getChildShape(i));
    const btTransform childPose = other.getWorldTransform() * compound.getChildTransform(i);
    child.getAabb(childPose, childMin, childMax);
    if (!TestAabbAgainstAabb2(min, max, childMin, childMax)) continue;
    if (ConvexOverlap(shape, pose, child, childPose))
      if (const Collider* c = ColliderOf(entry, i)) AddTriggerOverlap(self, c->Id());
  }
}

void PhysicsScene::AddTriggerOverlap(ObjectId a, ObjectId b) { _triggersNow.push_back(KeyOf(a, b)); }

void PhysicsScene::CollectContacts() {
  _touchingNow.clear();
  _contactEvents.clear();
  _contactData.clear();
  _triggerEvents.clear();
  // A pair of the last step whose collider went away since (and may be back) starts afresh.
  auto wasTouching = [this](const PairKey& key) {
    if (_pairsEnded) {
      for (const ObjectId id : {key.a, key.b})
        if (const auto* c = static_cast<const Collider*>(Object::Find(id)); c && c->_endedAfter == _collections)
          return false;
    }
    return std::binary_search(_touching.begin(), _touching.end(), key);
  };
  // What a manifold needs is read from its two objects (their kinds, their colliders' ids); the
  // entries, bodies and colliders behind them only for a compound's child, a pair of bodies that the
  // simulation does not move, or a new contact.
  auto colliderAt = [](const btCollisionObject& o, int child) {
    if (const ObjectId id = ColliderIdOf(o)) return id;
    const Collider* c = ColliderOf(*EntryOf(&o), child);
    return c ? c->Id() : ObjectId{};
  };
  constexpr int UNMOVED = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
  btCollisionDispatcher& d = _bt->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject& oa = *m->getBody0();
    const btCollisionObject& ob = *m->getBody1();
    const btManifoldPoint& first = m->getContactPoint(0);
    const ObjectId ia = colliderAt(oa, first.m_index0), ib = colliderAt(ob, first.m_index1);
    if (!ia || !ib) continue;
    float closest = std::numeric_limits<float>::max();
    for (int p = 0; p < n; ++p) closest = std::min(closest, m->getContactPoint(p).getDistance());
    const bool swap = ib.index < ia.index;
    const PairKey key = KeyOf(ia, ib);
    if ((oa.getUserIndex() | ob.getUserIndex()) & TRIGGER_OBJECT) {
      if (closest <= 0) _triggersNow.push_back(key);
      continue;
    }
    if (closest > TOUCH_DISTANCE) continue;
    // A solid's object is static or kinematic exactly when the simulation does not move its body.
    const bool simulated = !(oa.getCollisionFlags() & UNMOVED) || !(ob.getCollisionFlags() & UNMOVED);
    const PhysicsEntry& ea = *EntryOf(&oa);
    const PhysicsEntry& eb = *EntryOf(&ob);
    if (!simulated && !InContact(ea, eb)) continue;
    _touchingNow.push_back(key);
    if (wasTouching(key)) continue;
    // Compound bodies can bring one pair of colliders in more than one manifold: one notice.
    if (std::any_of(_contactEvents.begin(), _contactEvents.end(), [&](const ContactEvent& e) { return e.pair == key; }))
      continue;
    ContactEvent e{key, static_cast<int>(_contactData.size()), 0, Vector3(0), Vector3(0)};
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& mp = m->getContactPoint(p);
      if (mp.getDistance() > TOUCH_DISTANCE) continue;
      // Stored from the key's first collider's side.
      ContactData cd{FromBt(mp.getPositionWorldOnA()), FromBt(mp.getPositionWorldOnB()), FromBt(mp.m_normalWorldOnB),
                     mp.getDistance()};
      if (swap) {
        std::swap(cd.pointOnA, cd.pointOnB);
        cd.normalOnB = -cd.normalOnB;
      }
      _contactData.push_back(cd);
      ++e.contactCount;
    }
    const Vector3 va = ea.body ? FromBt(_bt->world.VelocityBefore(oa)) : Vector3(0);
    const Vector3 vb = eb.body ? FromBt(_bt->world.VelocityBefore(ob)) : Vector3(0);
    e.velocityA = swap ? vb : va;
    e.velocityB = swap ? va : vb;
    _contactEvents.push_back(e);
  }
  // The manifolds keep their order from step to step: the same pairs in the same order as the last
  // step (a battle at rest) leave the sorted list as it is.
  if (_touchingNow != _touchingOrder) {
    if (_touchingOrder.capacity() < _touchingNow.size()) _touchingOrder.reserve(_touchingNow.capacity());
    _touchingOrder = _touchingNow;
    std::sort(_touchingNow.begin(), _touchingNow.end());
    _touchingNow.erase(std::unique(_touchingNow.begin(), _touchingNow.end()), _touchingNow.end());
    std::swap(_touching, _touchingNow);
  }

  // Likewise the trigger tests: the same overlaps in the same order, none ended since, have nothing
  // to tell.
  if (_triggersNow != _triggersOrder || _triggerEnded) {
    if (_triggersOrder.capacity() < _triggersNow.size()) _triggersOrder.reserve(_triggersNow.capacity());
    _triggersOrder = _triggersNow;
    _triggerEnded = false;
    std::sort(_triggersNow.begin(), _triggersNow.end());
    _triggersNow.erase(std::unique(_triggersNow.begin(), _triggersNow.end()), _triggersNow.end());
    // Both sorted: one walk along the two tells which pairs came (or came back after ending early)
    // and which left, the comings first, each in the order of their keys.
    _triggerLeaves.clear();
    std::size_t last = 0;
    auto leaveBefore = [this, &last](const PairKey* k) {
      for (; last < _triggers.size() && (!k || _triggers[last].key < *k); ++last)
        if (!_triggers[last].ended) _triggerLeaves.push_back({_triggers[last].key, false});
    };
    for (const PairKey& k : _triggersNow) {
      leaveBefore(&k);
      const bool known = last < _triggers.size() && _triggers[last].key == k;
      if (!known || _triggers[last].ended) _triggerEvents.push_back({k, true});
      if (known) ++last;
    }
    leaveBefore(nullptr);
    _triggerEvents.insert(_triggerEvents.end(), _triggerLeaves.begin(), _triggerLeaves.end());
    _triggers.clear();
    for (const PairKey& k : _triggersNow) _triggers.push_back({k, false});
    _bySecondStale = true;
  }
  ++_collections;
  _pairsEnded = false;
}

// ---- notices -----------------------------------------------------------------------------------

namespace {
// The components that hear about a collider: those on its object, and on its body's object.
template <class F>
void ForEachReceiver(Collider& c, F&& call) {
  const Handle<Collider> self(&c);
  auto run = [&](SceneObject& o) {
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
      Component* comp = o.Components()[i].get();
      if (comp->IsAlive() && comp->IsActiveAndEnabled()) call(*comp);
      if (!self) return;
    }
  };
  SceneObject& own = c.GetSceneObject();
  RigidBody* body = c.AttachedRigidbody();
  SceneObject* bodyObject = body ? &body->GetSceneObject() : nullptr;
  run(own);
  if (bodyObject && bodyObject != &own && self) run(*bodyObject);
}

Collider* Live(ObjectId id) { return static_cast<Collider*>(Object::Find(id)); }
}  // namespace

void PhysicsScene::DeliverCollision(Collider& self, Collider& other, const ContactEvent& e, bool sideA) {
  Collision& c = _collision;
  c.collider = &other;
  c.rigidbody = other.AttachedRigidbody();
  c.gameObject = &other.GetSceneObject();
  c.transform = c.rigidbody ? &c.rigidbody->GetTransform() : &other.GetTransform();
  c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
  c.contacts.clear();
  for (int i = 0; i < e.contactCount; ++i) {
    const ContactData& d = _contactData[static_cast<std::size_t>(e.firstContact + i)];
    // normalOnB points from the second collider toward the first.
    c.contacts.push_back({sideA ? d.pointOnB : d.pointOnA, sideA ? d.normalOnB : -d.normalOnB, d.separation, &self, &other});
  }
  const Handle<Collider> otherHandle(&other);
  ForEachReceiver(self, [&](Component& comp) {
    if (otherHandle) comp.OnCollisionEnter(c);
  });
}

void PhysicsScene::DeliverTrigger(Collider& self, Collider& other, bool enter) {
  // A collider on its way out (destroyed) is still named in its own leave notices.
  const Handle<Collider> otherHandle(&other);
  const bool otherLeaving = !other.IsAlive();
  ForEachReceiver(self, [&](Component& comp) {
    if (!otherLeaving && !otherHandle) return;
    if (enter) comp.OnTriggerEnter(other);
    else comp.OnTriggerExit(other);
  });
}

void PhysicsScene::DispatchEvents() {
  // Handlers may create, move or destroy anything; the events hold ids and are checked before use.
  for (std::size_t i = 0; i < _contactEvents.size(); ++i) {
    const ContactEvent e = _contactEvents[i];
    if (Collider* a = Live(e.pair.a); a && Live(e.pair.b)) DeliverCollision(*a, *Live(e.pair.b), e, true);
    if (Collider* b = Live(e.pair.b); b && Live(e.pair.a)) DeliverCollision(*b, *Live(e.pair.a), e, false);
  }
  for (std::size_t i = 0; i < _triggerEvents.size(); ++i) {
    const TriggerEvent e = _triggerEvents[i];
    if (Collider* a = Live(e.pair.a); a && Live(e.pair.b)) DeliverTrigger(*a, *Live(e.pair.b), e.enter);
    if (Collider* b = Live(e.pair.b); b && Live(e.pair.a)) DeliverTrigger(*b, *Live(e.pair.a), e.enter);
  }
}

void PhysicsScene::EndPairsOf(Collider& collider, bool notify) {
  // Pairs of the last step that it touched start afresh if it comes back before the next one.
  collider._endedAfter = _collections;
  _pairsEnded = true;
  // The collider is going (disabled, deactivated or destroyed): whoever it was inside hears it leave.
  const ObjectId id = collider.Id();
  if (_bySecondStale) {
    // Sorted only when a collider goes, not every step.
    _bySecondStale = false;
    _triggersBySecond.clear();
    for (std::uint32_t i = 0; i < _triggers.size(); ++i) _triggersBySecond.push_back(i);
    std::sort(_triggersBySecond.begin(), _triggersBySecond.end(), [this](std::uint32_t x, std::uint32_t y) {
      const PairKey& a = _triggers[x].key;
      const PairKey& b = _triggers[y].key;
      return PairKey{a.b, a.a} < PairKey{b.b, b.a};
    });
  }
  std::vector<PairKey> ended;
  auto first = std::lower_bound(_triggers.begin(), _triggers.end(), id, [](const TriggerPair& p, const ObjectId& i) {
    return PairKey{p.key.a, {}} < PairKey{i, {}};
  });
  for (; first != _triggers.end() && first->key.a == id; ++first)
    if (!first->ended) ended.push_back(first->key), first->ended = true;
  auto second = std::lower_bound(_triggersBySecond.begin(), _triggersBySecond.end(), id,
                                 [this](std::uint32_t i, const ObjectId& x) {
                                   return PairKey{_triggers[i].key.b, {}} < PairKey{x, {}};
                                 });
  for (; second != _triggersBySecond.end() && _triggers[*second].key.b == id; ++second)
    if (TriggerPair& p = _triggers[*second]; !p.ended) ended.push_back(p.key), p.ended = true;
  _triggerEnded = _triggerEnded || !ended.empty();
  if (ended.empty() || !notify) return;
  std::sort(ended.begin(), ended.end());
  for (const PairKey& k : ended) {
    Collider* a = static_cast<Collider*>(Object::FindAllocated(k.a));
    Collider* b = static_cast<Collider*>(Object::FindAllocated(k.b));
    if (!a || !b) continue;
    DeliverTrigger(*a, *b, false);
    DeliverTrigger(*b, *a, false);
  }
}

// ---- queries -----------------------------------------------------------------------------------

namespace {
// The nearest hit that passes the layer mask and the trigger rule, with the compound child it hit.
template <class Base, class Result>
struct FilteredCallback : Base {
  FilteredCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers triggers)
      : Base(from, to), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return PassesQuery(*EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
  }
  btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return Base::addSingleResult(r, normalInWorldSpace);
  }
  std::uint32_t mask;
  QueryTriggers triggers;
  int child = -1;
};
using RayCallback = FilteredCallback<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback = FilteredCallback<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

void FillHit(const btCollisionObject* o, int child, const Vector3& point, const Vector3& normal, float distance,
             RaycastHit& hit) {
  const PhysicsEntry& e = *EntryOf(o);
  hit.collider = ColliderOf(e, child);
  hit.rigidbody = hit.collider ? hit.collider->AttachedRigidbody() : nullptr;
  hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : hit.collider ? &hit.collider->GetTransform() : nullptr;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                           RaycastHit& hit) {
  hit = RaycastHit{};
  const Vector3 dir = Math::Normalized(ray.direction);
  const float dist = std::min(maxDistance, MAX_QUERY_DISTANCE);
  if (dir == Vector3(0) || dist <= 0) return false;
  _scene->SyncFromTransforms();
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * dist);
  RayCallback cb(from, to, layerMask, triggers);
  _scene->_bt->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  FillHit(cb.m_collisionObject, cb.child, FromBt(cb.m_hitPointWorld), Math::Normalized(FromBt(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * dist, hit);
  return hit.collider != nullptr;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit) {
  hit = RaycastHit{};
  const Vector3 dir = Math::Normalized(direction);
  const float dist = std::min(maxDistance, MAX_QUERY_DISTANCE);
  if (dir == Vector3(0) || dist <= 0 || radius <= 0) return false;
  _scene->SyncFromTransforms();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, triggers);
  _scene->_bt->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  FillHit(cb.m_hitCollisionObject, cb.child, FromBt(cb.m_hitPointWorld), Math::Normalized(FromBt(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * dist, hit);
  return hit.collider != nullptr;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  _scene->SyncFromTransforms();
  struct Callback : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return PassesQuery(*EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = ColliderOf(*EntryOf(other), probeFirst ? index1 : index0);
      if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
    std::uint32_t mask = 0;
    QueryTriggers triggers = QueryTriggers::Ignore;
    std::vector<Collider*>* out = nullptr;
    const btCollisionObject* probe = nullptr;
  } cb;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.out = &out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  cb.probe = &probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  _scene->_bt->world.contactTest(&probe, cb);
}
