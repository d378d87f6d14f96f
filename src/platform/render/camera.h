#pragma once
// A perspective camera. The main camera is the first enabled camera marked `isMain`. Screen points
// are in pixels with (0, 0) at the bottom left, as the pointer reports them.
#include "platform/component.h"

class Camera : public Component {
  RS_REFLECT(Camera, Component)

 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool isMain = false;
  int depth = 0;  // cameras draw in increasing depth

  static Camera* Main();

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

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView).Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane).Field("backgroundColor", &Camera::backgroundColor);
    t.Field("isMain", &Camera::isMain).Field("depth", &Camera::depth);
  }

 private:
  int _targetWidth = 0;
  int _targetHeight = 0;
};
