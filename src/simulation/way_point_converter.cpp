/*
 * Publishes the start points of the player's and the friends' chains on waking; a non-finish point
 * without a successor is reported and not published.
 */
#include "simulation/way_point_converter.h"

#include "platform/log.h"

RS_REGISTER(WayPointConverter)

void WayPointConverter::Awake() {
  if (_type == WayPointType::Finish) return;
  if (!_nextWayPoint) {
    Log::Error("Next Way Point wasn't found on " + GetSceneObject().Name());
    return;
  }
  if (_type == WayPointType::StartFriend) WayPointStartFriendTag = this;
  else if (_type == WayPointType::Start) WayPointStartTag = this;
}
