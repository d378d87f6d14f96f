/*
 * Publishes the player component through a handle kept in the engine's session and, at start,
 * mounts the main camera on the player's camera point with no offset or rotation.
 */
#include "simulation/player_converter.h"

#include "platform/engine.h"
#include "platform/render/camera.h"

PlayerConverter* PlayerConverter::Instance(Engine& engine) { return engine.Session<Handle<PlayerConverter>>().Get(); }

void PlayerConverter::Awake() { GetEngine().Session<Handle<PlayerConverter>>() = this; }

void PlayerConverter::Start() {
  Camera* main = Camera::Main(GetEngine());
  SceneObject* mount = _cameraPoint.Get();
  if (!main || !mount) return;
  Transform& camera = main->GetTransform();
  camera.SetParent(&mount->GetTransform(), false);
  camera.SetLocalPosition(Vector3(0));
  camera.SetLocalRotation(Math::Identity());
}
