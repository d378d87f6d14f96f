#pragma once
// A perspective camera. The main camera is the first enabled camera marked `isMain`. Screen points
// are in pixels with (0, 0) at the bottom left, as the pointer reports them. A camera draws while it
// is enabled on an active object (it joins the render registry then).
#include "platform/component.h"
#include "platform/render/texture.h"

// What a camera clears before drawing: everything to its background colour, everything to a sky
// (a vertical gradient: the fog's colour at the horizon and the background colour overhead, or
// without fog the background colour deepening upward), only depth (to draw over another camera's
// picture), or nothing.
enum class CameraClearFlags { SolidColor, Sky, Depth, Nothing };
RS_ENUM_NAMES(CameraClearFlags, {"SolidColor", CameraClearFlags::SolidColor}, {"Sky", CameraClearFlags::Sky},
              {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})

class RenderRegistry;

class Camera : public Component {
  RS_REFLECT(Camera, Component)

 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool isMain = false;
  int depth = 0;  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = -1;  // bit per render layer of the renderers drawn
  // A camera drawing into a render texture skips the frames in which nothing on the screen (a
  // widget or a screen quad) shows that texture: a picture nobody looks at costs nothing.
  bool drawOnlyWhileShown = false;

  static Camera* Main(Engine& engine);
  static Camera* Main(const RenderRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  // Size of what the camera draws into: the screen, or its target texture.
  Vector2 PixelSize() const;
  float Aspect() const;
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  // A ray from the camera through a screen point (pixels).
  Ray ScreenPointToRay(const Vector2& screenPoint) const;
  // Screen position in pixels (x, y) and the distance in front of the camera (z).
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // Set when the camera renders into a texture; the renderer owns what it points to.
  void SetTargetSize(int width, int height) {
    _targetWidth = width;
    _targetHeight = height;
  }
  // Draws into `texture` instead of the screen (nullptr: the screen again). Not owned. Content may
  // name a RenderTexture asset as "targetTexture".
  void SetTargetTexture(RenderTexture* texture);
  RenderTexture* TargetTexture() const { return _targetTexture; }

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView).Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane).Field("backgroundColor", &Camera::backgroundColor);
    t.Field("isMain", &Camera::isMain).Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags).Field("cullingMask", &Camera::cullingMask);
    t.Field("drawOnlyWhileShown", &Camera::drawOnlyWhileShown);
    t.Field("targetTexture", &Camera::_targetTexture);
  }

 private:
  int _targetWidth = 0;
  int _targetHeight = 0;
  RenderTexture* _targetTexture = nullptr;
};
