#pragma once
// A move order, and what the movement needs to know about whoever carries one.
#include "platform/math.h"

class Transform;

struct MoveTo {
  Vector3 StartPoint{0};   // where the entity stood when the order was made
  Vector3 Position{0};     // where to go, height included
  Vector3 LookForward{0};  // the facing to turn toward and to take on arrival
};

class MoveInfo {
 public:
  virtual ~MoveInfo() = default;
  virtual bool IsMoving() const = 0;
  virtual float Speed() const = 0;
  virtual float RotationSpeed() const = 0;
  virtual Transform& MoveTransform() = 0;
};
