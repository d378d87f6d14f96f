#pragma once
// The long-lived registry of the level's characters; runs the systems every frame in a fixed order.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "simulation/component_system.h"
#include "simulation/human_converter.h"

class EntityManager : public Component {
  RS_REFLECT(EntityManager, Component)

 public:
  // Characters of the current level in registration order. A killed character stays listed; once
  // its body is removed its handle reads absent, which every system treats like a dead entry.
  static inline std::vector<Handle<EnemyConverter>> Enemies;
  static inline std::vector<Handle<FriendConverter>> Friends;

  static EntityManager* Instance() { return _instance.Get(); }
  static void Init();
  static void CleanUp();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline Handle<EntityManager> _instance;
  std::vector<std::unique_ptr<ComponentSystem>> _componentSystems;
};
