#pragma once
// Base of the per-frame systems the entity registry runs in a fixed order.
class ComponentSystem {
 public:
  virtual ~ComponentSystem() = default;
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnUpdate() = 0;
};
