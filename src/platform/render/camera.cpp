/*
 * Turns a camera's transform and lens fields into matrices, and converts between pixels and world
 * points with them. PixelSize is the root of it: the aspect, the projection and both conversions
 * go through it, so a change of target reaches them at the next call. Enabling puts the camera in
 * the render registry, which is where Main looks for it.
 */
#include "platform/render/camera.h"

#include "platform/engine.h"
#include "platform/render/render_registry.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"

Camera* Camera::Main(Engine& engine) {
  const RenderRegistry* registry = engine.FindModule<RenderRegistry>();
  return registry ? Main(*registry) : nullptr;
}

// The first match in the registry's order wins when several cameras are marked. Null when there is
// none, so callers must check.
Camera* Camera::Main(const RenderRegistry& registry) {
  for (Camera* camera : registry.Cameras())
    if (camera->isMain && camera->IsAlive()) return camera;
  return nullptr;
}

void Camera::OnEnable() { RenderRegistry::Of(GetEngine()).Add(*this); }

void Camera::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Find(GetEngine())) registry->Remove(*this);
}

// A target texture comes before a size set by hand, and its size is asked for each time; the
// screen is the last resort.
Vector2 Camera::PixelSize() const {
  if (_targetTexture) return {float(_targetTexture->Width()), float(_targetTexture->Height())};
  if (_targetWidth > 0) return {float(_targetWidth), float(_targetHeight)};
  const Engine& e = GetEngine();
  return {float(e.ScreenWidth()), float(e.ScreenHeight())};
}

float Camera::Aspect() const {
  const Vector2 s = PixelSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Vector3 eye = t.Position();
  return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Matrix4 Camera::ProjectionMatrix() const {
  // The NO form puts depth between -1 at the near plane and 1 at the far one; ScreenPointToRay
  // relies on those two values.
  return glm::perspectiveLH_NO(fieldOfView * Math::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vector2& p) const {
  const Vector2 size = PixelSize();
  // Pixels become -1 to 1 across the target: on one 800 wide, x = 600 gives 0.5.
  const Vector2 ndc(2.0f * p.x / size.x - 1.0f, 2.0f * p.y / size.y - 1.0f);
  const Matrix4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  Vector4 nearP = inv * Vector4(ndc, -1, 1);
  Vector4 farP = inv * Vector4(ndc, 1, 1);
  nearP /= nearP.w;
  farP /= farP.w;
  // The ray starts on the near plane, not at the eye.
  return {Vector3(nearP), Math::Normalized(Vector3(farP - nearP))};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector2 size = PixelSize();
  const Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(world, 1);
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  // A point level with the eye has no place on screen and would divide by zero, so only its depth
  // is returned.
  if (std::abs(clip.w) < 1e-6f) return {0, 0, local.z};
  const Vector2 ndc = Vector2(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, local.z};
}

void Camera::SetTargetTexture(RenderTexture* texture) {
  _targetTexture = texture;
  if (texture) SetTargetSize(texture->Width(), texture->Height());
  else SetTargetSize(0, 0);
}
