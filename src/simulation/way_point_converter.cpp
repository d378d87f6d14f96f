/*
 * Lets start way points enter themselves, on waking, in a pair of handles kept in the engine's
 * session, from which the static lookups read.
 */
#include "simulation/way_point_converter.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace {
struct StartTags {
  Handle<WayPointConverter> player;
  Handle<WayPointConverter> friends;
};
}  // namespace

WayPointConverter* WayPointConverter::WayPointStartTag(Engine& engine) { return engine.Session<StartTags>().player.Get(); }

WayPointConverter* WayPointConverter::WayPointStartFriendTag(Engine& engine) {
  return engine.Session<StartTags>().friends.Get();
}

void WayPointConverter::Awake() {
  // A finish ends its chain, so it may lack a next point; a start point without one is logged and
  // not recorded.
  if (_type == WayPointType::Finish) return;
  if (!_nextWayPoint) {
    Log::Error("Next Way Point wasn't found on " + GetSceneObject().Name());
    return;
  }
  StartTags& tags = GetEngine().Session<StartTags>();
  if (_type == WayPointType::StartFriend) tags.friends = this;
  else if (_type == WayPointType::Start) tags.player = this;
}
