#pragma once
// A point of a way-point chain: its position is where to go, its forward the facing to take there.
#include "platform/component.h"
#include "platform/scene_object.h"

class WayPointConverter : public Component {
  RS_REFLECT(WayPointConverter, Component)

 public:
  enum class WayPointType { Start = 0, Normal = 1, Finish = 2, StartFriend = 3 };

  void Awake() override;

  WayPointType Type() const { return _type; }
  WayPointConverter* NextWayPoint() const { return _nextWayPoint.Get(); }

  // The engine's level start way points (the last one created of each kind); absent when none.
  static WayPointConverter* WayPointStartTag(Engine& engine);
  static WayPointConverter* WayPointStartFriendTag(Engine& engine);

  static void Reflect(TypeBuilder<WayPointConverter>& t) {
    t.Field("_type", &WayPointConverter::_type).Field("_nextWayPoint", &WayPointConverter::_nextWayPoint);
  }

 private:
  WayPointType _type = WayPointType::Normal;
  Handle<WayPointConverter> _nextWayPoint;
};

RS_ENUM_NAMES(WayPointConverter::WayPointType, {"Start", WayPointConverter::WayPointType::Start},
              {"Normal", WayPointConverter::WayPointType::Normal}, {"Finish", WayPointConverter::WayPointType::Finish},
              {"StartFriend", WayPointConverter::WayPointType::StartFriend})
