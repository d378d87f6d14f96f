/*
 * Creates one persistent object that owns the systems and updates them in the order in which Awake
 * lists them. Characters add themselves to the static lists in their own Awake, and the systems
 * read those lists. CleanUp empties the lists but leaves the systems running for the next level.
 */
#include "simulation/entity_manager.h"

#include "platform/scene_object.h"
#include "simulation/jump_to_system.h"
#include "simulation/look_at_enemies_system.h"
#include "simulation/move_to_system.h"
#include "simulation/new_selection_system.h"
#include "simulation/player_logic_system.h"
#include "simulation/shoot_system.h"

RS_REGISTER(EntityManager)

void EntityManager::Init() {
  // A repeated call keeps the existing instance, so the systems are not doubled.
  if (_instance) return;
  SceneObject* o = SceneObject::Create("EntityManager");
  _instance = o->AddComponent<EntityManager>();
  o->DontDestroyOnLoad();
  // The systems run through the pause: a paused level still gets its player, and each system
  // keeps to the pause flag itself (movement, fire and walking stop).
  o->SetProcessMode(ProcessMode::Always);
}

void EntityManager::MarkKilled(const HumanConverter* body) {
  const auto mark = [body](auto& list) {
    for (auto& r : list)
      if (r.Get() == body) {
        // Read while the body still exists; an enemy killed on its way still has its order and
        // gets true.
        r.MovingWhenKilled = body->MoveTo.has_value();
      }
  };
  mark(Enemies);
  mark(Friends);
}

void EntityManager::CleanUp() {
  Enemies.clear();
  Friends.clear();
}

void EntityManager::Awake() {
  _componentSystems.push_back(std::make_unique<NewSelectionSystem>());
  _componentSystems.push_back(std::make_unique<PlayerLogicSystem>());
  // Must come before JumpToSystem, which computes the height from the ground position set here and
  // skips entities whose order was just cleared on arrival.
  _componentSystems.push_back(std::make_unique<MoveToSystem>());
  _componentSystems.push_back(std::make_unique<JumpToSystem>());
  _componentSystems.push_back(std::make_unique<ShootSystem>());
  _componentSystems.push_back(std::make_unique<LookAtEnemiesSystem>());
  for (auto& s : _componentSystems) s->OnCreate();
}

void EntityManager::Update() {
  for (auto& s : _componentSystems) s->OnUpdate();
}

void EntityManager::OnDestroy() {
  for (auto& s : _componentSystems) s->OnDestroy();
}
