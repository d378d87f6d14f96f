#pragma once
// The pairs of colliders that touch or overlap, from one step to the next, and the notices their
// changes make. After each step the contact manifolds and the trigger overlaps found in it are
// compared with the last step's: a pair that begins to touch is a collision notice (with its contact
// points and the two sides' velocities from before the step), a trigger pair that comes or goes an
// enter or leave notice. The notices are handed out once the step is over; a handler may create,
// move or destroy anything, as the pairs hold ids, checked before use.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collision.h"

class BulletWorld;
class Collider;
class btCollisionDispatcher;
class btPersistentManifold;

class ContactTracker {
 public:
  ContactTracker();

  // Room for a world of `bodies` bodies, made while the world grows, so that a step grows nothing.
  void MakeRoom(std::size_t bodies);

  // Trigger overlaps are found while Bullet steps (the narrow phase tells them).
  void BeginStep() { _triggersNow.clear(); }
  void AddTriggerOverlap(ObjectId a, ObjectId b) { _triggersNow.push_back(KeyOf(a, b)); }
  // After the step: this step's touching pairs and trigger overlaps against the last step's.
  void Collect(const btCollisionDispatcher& dispatcher, const BulletWorld& world);
  // The notices of the last collection, to the components of both sides.
  void Dispatch();

  // The collider is going (disabled, deactivated or destroyed): whoever it was inside hears it
  // leave (when `notify`), and its pairs of the last step start afresh if it comes back.
  void EndPairsOf(Collider& collider, bool notify);

  int TriggerPairs() const { return static_cast<int>(_triggers.size()); }

 private:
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

  static PairKey KeyOf(ObjectId a, ObjectId b) { return b.index < a.index ? PairKey{b, a} : PairKey{a, b}; }
  void ReadManifold(const btPersistentManifold& m, const BulletWorld& world);
  // A pair of the last step whose collider went away since (and may be back) starts afresh.
  bool WasTouching(const PairKey& key) const;
  void AddContactEvent(const btPersistentManifold& m, const PairKey& key, bool swap, const BulletWorld& world);
  void UpdateTouching();
  void UpdateTriggers();
  void DeliverCollision(Collider& self, Collider& other, const ContactEvent& e, bool sideA);
  void DeliverTrigger(Collider& self, Collider& other, bool enter);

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
  Collision _collision;
};
