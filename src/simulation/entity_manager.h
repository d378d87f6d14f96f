#pragma once
// The long-lived registry of the level's characters; runs the systems every frame in a fixed order.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "simulation/component_system.h"
#include "simulation/human_converter.h"

// One character of the level as the lists keep it: its body (absent once removed) and what the
// level logic reads of it once it is gone, kept until the level's clean-up.
template <class T>
struct EntityRecord {
  EntityRecord(T* body) : Body(body) {}  // NOLINT: a record is made from its body
  Handle<T> Body;
  bool MovingWhenKilled = false;  // it had a walk order when it was killed

  T* Get() const { return Body.Get(); }
};

class EntityManager : public Component {
  RS_REFLECT(EntityManager, Component)

 public:
  // Characters of the engine's current level in registration order. A killed character stays
  // listed, and reads as dead also once its body is removed.
  static std::vector<EntityRecord<EnemyConverter>>& Enemies(Engine& engine);
  static std::vector<EntityRecord<FriendConverter>>& Friends(Engine& engine);
  // Marks the record of a killed character.
  static void MarkKilled(const HumanConverter* body);

  static void Init(Engine& engine);
  static void CleanUp(Engine& engine);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::unique_ptr<ComponentSystem>> _componentSystems;
};
