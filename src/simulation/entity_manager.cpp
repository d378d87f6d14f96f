/*
 * Holds the lists of enemies and friends and drives the gameplay systems. Init creates one
 * registry object that outlives level loads; its Awake builds the systems and its Update runs them
 * in that same order. The lists live in the engine's session and not in the component, so the
 * static accessors reach them without it. CleanUp empties the lists but leaves the registry and
 * its systems in place.
 */
#include "simulation/entity_manager.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "simulation/jump_to_system.h"
#include "simulation/look_at_enemies_system.h"
#include "simulation/move_to_system.h"
#include "simulation/new_selection_system.h"
#include "simulation/player_logic_system.h"
#include "simulation/shoot_system.h"

namespace {
// The engine's registry and its lists.
struct Entities {
  Handle<EntityManager> registry;
  std::vector<EntityRecord<EnemyConverter>> enemies;
  std::vector<EntityRecord<FriendConverter>> friends;
};
}  // namespace

std::vector<EntityRecord<EnemyConverter>>& EntityManager::Enemies(Engine& engine) { return engine.Session<Entities>().enemies; }

std::vector<EntityRecord<FriendConverter>>& EntityManager::Friends(Engine& engine) {
  return engine.Session<Entities>().friends;
}

void EntityManager::Init(Engine& engine) {
  Handle<EntityManager>& registry = engine.Session<Entities>().registry;
  // Repeat calls stop here; a second live registry would run the systems twice per frame.
  if (registry) return;
  SceneObject* o = SceneObject::Create(engine, "EntityManager");
  registry = o->AddComponent<EntityManager>();
  o->DontDestroyOnLoad();
  // The systems run through the pause: a paused level still gets its player, and each system
  // keeps to the pause flag itself (movement, fire and walking stop).
  o->SetProcessMode(ProcessMode::Always);
}

void EntityManager::MarkKilled(const HumanConverter* body) {
  const auto mark = [body](auto& list) {
    for (auto& r : list)
      if (r.Get() == body) {
        // Copied now because the walk order goes with the body, while the record stays listed
        // until CleanUp.
        r.MovingWhenKilled = body->MoveTo.has_value();
      }
  };
  Entities& entities = body->GetEngine().Session<Entities>();
  mark(entities.enemies);
  mark(entities.friends);
}

void EntityManager::CleanUp(Engine& engine) {
  Entities& entities = engine.Session<Entities>();
  entities.enemies.clear();
  entities.friends.clear();
}

void EntityManager::Awake() {
  Engine& engine = GetEngine();
  // The order matters: the player is made before the systems that move and turn it, and
  // MoveToSystem moves along the ground before JumpToSystem works out the height from the new
  // position.
  _componentSystems.push_back(std::make_unique<NewSelectionSystem>(engine));
  _componentSystems.push_back(std::make_unique<PlayerLogicSystem>(engine));
  _componentSystems.push_back(std::make_unique<MoveToSystem>(engine));
  _componentSystems.push_back(std::make_unique<JumpToSystem>(engine));
  _componentSystems.push_back(std::make_unique<ShootSystem>(engine));
  _componentSystems.push_back(std::make_unique<LookAtEnemiesSystem>(engine));
  for (auto& s : _componentSystems) s->OnCreate();
}

void EntityManager::Update() {
  for (auto& s : _componentSystems) s->OnUpdate();
}

void EntityManager::OnDestroy() {
  for (auto& s : _componentSystems) s->OnDestroy();
}
