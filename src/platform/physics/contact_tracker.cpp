#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <limits>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/pair_filter.h"

using namespace BulletConvert;
using namespace BulletObjects;

namespace {
// Bullet keeps contact points a little apart; closer than this counts as touching.
constexpr float TOUCH_DISTANCE = 0.01f;
constexpr int UNMOVED = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;

// The collider of a manifold's object at a compound's child. Read from the object itself (its
// collider's id); the entry, body and collider behind it only for a compound's child.
ObjectId ColliderAt(const btCollisionObject& o, int child) {
  if (const ObjectId id = ColliderIdOf(o)) return id;
  const Collider* c = EntryOf(&o)->ColliderAt(child);
  return c ? c->Id() : ObjectId{};
}
}  // namespace

ContactTracker::ContactTracker() {
  for (auto* v : {&_touching, &_touchingNow, &_touchingOrder, &_triggersNow, &_triggersOrder}) v->reserve(256);
  _triggers.reserve(256);
  _triggersBySecond.reserve(256);
  _contactEvents.reserve(128);
  _contactData.reserve(512);
  _triggerEvents.reserve(64);
  _triggerLeaves.reserve(64);
  _collision.contacts.reserve(16);
}

void ContactTracker::MakeRoom(std::size_t n) {
  // A battle touches about a third of a pair per body and overlaps half a trigger pair per body:
  // room for one of each per body leaves a step nothing to grow.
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

void ContactTracker::Collect(const btCollisionDispatcher& d, const BulletWorld& world) {
  _touchingNow.clear();
  _contactEvents.clear();
  _contactData.clear();
  _triggerEvents.clear();
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) ReadManifold(*d.getManifoldByIndexInternal(i), world);
  UpdateTouching();
  UpdateTriggers();
  ++_collections;
  _pairsEnded = false;
}

bool ContactTracker::WasTouching(const PairKey& key) const {
  if (_pairsEnded) {
    for (const ObjectId id : {key.a, key.b})
      if (const auto* c = static_cast<const Collider*>(Object::Find(id)); c && c->_endedAfter == _collections)
        return false;
  }
  return std::binary_search(_touching.begin(), _touching.end(), key);
}

void ContactTracker::ReadManifold(const btPersistentManifold& m, const BulletWorld& world) {
  // What a manifold needs is read from its two objects (their kinds, their colliders' ids); the
  // entries behind them only for a pair of bodies that the simulation does not move, or a new contact.
  const int n = m.getNumContacts();
  if (n == 0) return;
  const btCollisionObject& oa = *m.getBody0();
  const btCollisionObject& ob = *m.getBody1();
  const btManifoldPoint& first = m.getContactPoint(0);
  const ObjectId ia = ColliderAt(oa, first.m_index0), ib = ColliderAt(ob, first.m_index1);
  if (!ia || !ib) return;
  float closest = std::numeric_limits<float>::max();
  for (int p = 0; p < n; ++p) closest = std::min(closest, m.getContactPoint(p).getDistance());
  const PairKey key = KeyOf(ia, ib);
  if ((oa.getUserIndex() | ob.getUserIndex()) & TRIGGER_OBJECT) {
    if (closest <= 0) _triggersNow.push_back(key);
    return;
  }
  if (closest > TOUCH_DISTANCE) return;
  // A solid's object is static or kinematic exactly when the simulation does not move its body.
  const bool simulated = !(oa.getCollisionFlags() & UNMOVED) || !(ob.getCollisionFlags() & UNMOVED);
  if (!simulated && !PairFilter::InContact(*EntryOf(&oa), *EntryOf(&ob))) return;
  _touchingNow.push_back(key);
  if (WasTouching(key)) return;
  // Compound bodies can bring one pair of colliders in more than one manifold: one notice.
  if (std::any_of(_contactEvents.begin(), _contactEvents.end(), [&](const ContactEvent& e) { return e.pair == key; }))
    return;
  AddContactEvent(m, key, ib.index < ia.index, world);
}

void ContactTracker::AddContactEvent(const btPersistentManifold& m, const PairKey& key, bool swap,
                                     const BulletWorld& world) {
  ContactEvent e{key, static_cast<int>(_contactData.size()), 0, Vector3(0), Vector3(0)};
  for (int p = 0; p < m.getNumContacts(); ++p) {
    const btManifoldPoint& mp = m.getContactPoint(p);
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
  const btCollisionObject& oa = *m.getBody0();
  const btCollisionObject& ob = *m.getBody1();
  const Vector3 va = EntryOf(&oa)->body ? FromBt(world.VelocityBefore(oa)) : Vector3(0);
  const Vector3 vb = EntryOf(&ob)->body ? FromBt(world.VelocityBefore(ob)) : Vector3(0);
  e.velocityA = swap ? vb : va;
  e.velocityB = swap ? va : vb;
  _contactEvents.push_back(e);
}

void ContactTracker::UpdateTouching() {
  // The manifolds keep their order from step to step: the same pairs in the same order as the last
  // step (a battle at rest) leave the sorted list as it is.
  if (_touchingNow == _touchingOrder) return;
  if (_touchingOrder.capacity() < _touchingNow.size()) _touchingOrder.reserve(_touchingNow.capacity());
  _touchingOrder = _touchingNow;
  std::sort(_touchingNow.begin(), _touchingNow.end());
  _touchingNow.erase(std::unique(_touchingNow.begin(), _touchingNow.end()), _touchingNow.end());
  std::swap(_touching, _touchingNow);
}

void ContactTracker::UpdateTriggers() {
  // Likewise the trigger tests: the same overlaps in the same order, none ended since, have nothing
  // to tell.
  if (_triggersNow == _triggersOrder && !_triggerEnded) return;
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

void ContactTracker::EndPairsOf(Collider& collider, bool notify) {
  collider._endedAfter = _collections;
  _pairsEnded = true;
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
