#pragma once
// The weapons fixture content running in a test engine: characters and weapons cloned from its
// templates, authored fields reached through reflection.
#include <string>

#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "progression/catalogue_fixture.h"
#include "simulation/enemy_info.h"
#include "support/test_engine.h"
#include "weapons/weapon_model.h"

class WeaponScene {
 public:
  WeaponScene() : engine(TestEngine::Fixtures() / "weapons") { PhysicsWorld::Of(engine.Get()); }

  SceneObject& Clone(const std::string& templateName, Vector3 position = Vector3(0)) {
    SceneObject* o = Instantiate(*engine.Get().GetResources().LoadTemplate(templateName));
    o->GetTransform().SetPosition(position);
    return *o;
  }
  // A character whose battle has begun (its ragdoll runs). Its bodies follow the animated bones
  // to the new place first, then the ragdoll takes over (a few frames each, so physics steps run).
  EnemyInfo& Character(const std::string& templateName, Vector3 position) {
    EnemyInfo& e = *Clone(templateName, position).GetComponent<EnemyInfo>();
    engine.Step(3);
    e.StartBattle();
    engine.Step(3);
    return e;
  }
  WeaponModel& Weapon(const std::string& templateName, Vector3 position = Vector3(0)) {
    return *Clone(templateName, position).GetComponent<WeaponModel>();
  }
  static SceneObject& Part(EnemyInfo& e, const std::string& path) {
    return e.GetTransform().Find(path)->GetSceneObject();
  }

  TestEngine engine;
};

// Remembers a body's velocity after the physics of a frame, before its timed callbacks.
class VelocityProbe : public Component {
 public:
  Handle<RigidBody> body;
  Vector3 seen{0};
  void Update() override {
    if (RigidBody* b = body.Get()) seen = b->Velocity();
  }
};
