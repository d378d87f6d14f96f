/*
 * Each late update takes the weapon shown by the rig beside it, fits the camera when that weapon
 * is a new one, then turns it. Fit stores the middle of the weapon's bounds, and later turns reuse
 * it as their pivot.
 */
#include "weapons/preview_stage.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/time.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/shape_points.h"
#include "weapons/weapon_model.h"

void PreviewStage::LateUpdate() {
  const HiddenCameraBeh* rig = GetSceneObject().GetComponent<HiddenCameraBeh>();
  WeaponModel* weapon = rig ? rig->ActiveWeapon() : nullptr;
  Camera* camera = _camera.Get();
  if (!weapon || !camera) return;
  if (weapon != _framed.Get()) Fit(*camera, *weapon);
  if (_turnSpeed == 0) return;
  Transform& t = weapon->GetTransform();
  const Quaternion turn = Math::AngleAxis(_turnSpeed * Time::UnscaledDeltaTime(GetEngine()), Math::Up);
  // The offset from the centre turns along with the rotation, so the weapon spins about its middle
  // even when its origin lies elsewhere, as at a grip.
  t.SetPositionAndRotation(_centre + turn * (t.Position() - _centre), turn * t.Rotation());
}

void PreviewStage::Fit(Camera& camera, WeaponModel& weapon) {
  _framed = &weapon;
  const std::vector<Vector3> points = ShapePoints::Of(weapon.GetSceneObject());
  if (points.empty()) return;
  Vector3 low = points.front(), high = points.front();
  for (const Vector3& p : points) low = glm::min(low, p), high = glm::max(high, p);
  _centre = (low + high) * 0.5f;
  float radius = 0;
  for (const Vector3& p : points) radius = std::max(radius, glm::length(p - _centre));
  // The sphere fits the narrower of the two angles of view, so no turn takes the weapon out of view.
  const float halfY = camera.fieldOfView * 0.5f * Math::Deg2Rad;
  const float halfX = std::atan(std::tan(halfY) * camera.Aspect());
  // Sine, not tangent, since the view's edge touches the sphere's side: a 60 degree view at aspect
  // 0.5 has half angles 30 and about 16.1, so radius 1 with margin 1.1 needs about 3.97.
  const float distance = radius * _margin / std::sin(std::min(halfX, halfY));
  Transform& t = camera.GetTransform();
  t.SetPosition(_centre - t.Forward() * distance);
  camera.nearClipPlane = std::max(0.005f, (distance - radius) * 0.5f);
  camera.farClipPlane = distance + radius * 2;
}
