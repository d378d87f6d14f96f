#pragma once
// Base of the per-frame systems the entity registry runs in a fixed order, in the registry's engine.
class Engine;

class ComponentSystem {
 public:
  explicit ComponentSystem(Engine& engine) : _engine(engine) {}
  virtual ~ComponentSystem() = default;
  ComponentSystem(const ComponentSystem&) = delete;
  ComponentSystem& operator=(const ComponentSystem&) = delete;
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnUpdate() = 0;

  Engine& GetEngine() const { return _engine; }

 private:
  Engine& _engine;
};
