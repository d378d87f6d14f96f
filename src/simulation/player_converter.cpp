/*
 * Publishes the awakened player as the current one and, on start, mounts the main camera on its
 * camera point with no offset or turn.
 */
#include "simulation/player_converter.h"

#include "platform/render/camera.h"

RS_REGISTER(PlayerConverter)

void PlayerConverter::Awake() { _instance = this; }

void PlayerConverter::Start() {
  Camera* main = Camera::Main();
  SceneObject* mount = _cameraPoint.Get();
  if (!main || !mount) return;
  Transform& camera = main->GetTransform();
  camera.SetParent(&mount->GetTransform(), false);
  camera.SetLocalPosition(Vector3(0));
  camera.SetLocalRotation(Math::Identity());
}
