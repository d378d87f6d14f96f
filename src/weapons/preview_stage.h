#pragma once
// The preview rig's stage, beside HiddenCameraBeh on the rig: keeps the shown weapon whole in the
// middle of the preview camera's picture, whatever its size, and turns it slowly about the vertical
// through its middle, so the player sees it from every side. It runs on real time, so the weapon
// also turns while the game is paused under a window.
#include "platform/component.h"
#include "platform/render/camera.h"

class WeaponModel;

class PreviewStage : public Component {
  RS_REFLECT(PreviewStage, Component)

 public:
  float _turnSpeed = 45;   // degrees per second; 0 keeps the weapon still
  float _margin = 1.1f;    // room around the weapon's bounding sphere
  Handle<Camera> _camera;  // the rig's camera

  void LateUpdate() override;

  static void Reflect(TypeBuilder<PreviewStage>& t) {
    t.Field("_turnSpeed", &PreviewStage::_turnSpeed).Field("_margin", &PreviewStage::_margin).Field("_camera", &PreviewStage::_camera);
  }

 private:
  void Fit(Camera& camera, WeaponModel& weapon);

  Handle<WeaponModel> _framed;  // the weapon the camera was last fitted to
  Vector3 _centre{0};
};
