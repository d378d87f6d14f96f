#include "platform/physics/pair_cache.h"

#include <algorithm>

#include "platform/physics/bullet_objects.h"
#include "platform/physics/pair_filter.h"

PairCache::Partners& PairCache::PartnersOf(const btBroadphaseProxy* p) { return BulletObjects::EntryOf(p)->partners; }

void PairCache::DropAt(Partners& list, std::size_t i) {
  list[i] = list.back();
  list.pop_back();
  if (i < list.size()) PartnersOf(list[i].proxy)[list[i].back].back = static_cast<std::uint32_t>(i);
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  Partners& la = PartnersOf(a);
  Partners& lb = PartnersOf(b);
  la.push_back({b, static_cast<std::uint32_t>(lb.size())});
  lb.push_back({a, static_cast<std::uint32_t>(la.size() - 1)});
}

void PairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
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

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  // The broadphase offers every pair it still finds overlapping each time a proxy moves. One that
  // is known stays as it is (Bullet keeps it too, whatever its filter says now; a change that
  // matters to the filter readds the object, which ends its pairs): no second look. Most of what a
  // crowd offers is its ragdolls' bones meeting their own, and much of the rest bodies held on
  // their animation meeting each other: told from the two proxies alone, before a look-up.
  if (PairFilter::RefusedByProxies(a, b)) return nullptr;
  if (btBroadphasePair* known = findPair(a, b)) return known;
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (pair && getNumOverlappingPairs() != before) Link(a, b);
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (getNumOverlappingPairs() != before) Unlink(a, b);
  return info;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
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

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  for (const PhysicsEntry::Partner& partner : PartnersOf(proxy))
    if (btBroadphasePair* pair = findPair(proxy, partner.proxy)) cleanOverlappingPair(*pair, dispatcher);
}
