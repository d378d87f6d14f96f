/*
 * Builds small scenes from colliders and bodies and records the notices that physics sends to an
 * object. A box gets a collider and no body, so it is static until a test adds a RigidBody; a ball
 * gets both. The recorder only appends, so a test that wants the later notices alone clears its
 * lists first.
 */
#pragma once
// Small scenes for the physics tests.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

// Writes down every physics notice its object receives.
class NoticeRecorder : public Component {
 public:
  struct Contact {
    Collider* other;
    SceneObject* otherObject;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
  };
  std::vector<Contact> collisions;
  std::vector<std::string> triggerLog;  // "enter Name" / "exit Name"

  // Copies the contact list, so a test can read it long after the notice has returned. The two
  // pointers are not kept alive by it.
  void OnCollisionEnter(const Collision& c) override { collisions.push_back({c.collider, c.gameObject, c.contacts, c.relativeVelocity}); }
  void OnTriggerEnter(Collider& other) override { triggerLog.push_back("enter " + other.GetSceneObject().Name()); }
  void OnTriggerExit(Collider& other) override { triggerLog.push_back("exit " + other.GetSceneObject().Name()); }
};

inline SceneObject* MakeBox(Engine& engine, const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
  SceneObject* o = SceneObject::Create(engine, name);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(position);
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// Centred at y -0.5 and 1 high, so the top is at y 0.
inline SceneObject* MakeGround(Engine& engine, int layer = 0) { return MakeBox(engine, "Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), layer); }

inline SceneObject* MakeBall(Engine& engine, const std::string& name, const Vector3& position, float radius = 0.5f, int layer = 0) {
  SceneObject* o = SceneObject::Create(engine, name);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(position);
  o->AddComponent<SphereCollider>()->SetRadius(radius);
  o->AddComponent<RigidBody>();
  return o;
}
