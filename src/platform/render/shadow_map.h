#pragma once
// The sun's shadow: one depth picture seen from a directional light, fitted around the part of
// the camera's view that is nearer than the shadow distance. The fit moves in whole texels, so
// shadow edges stand still while the camera walks.
#include "platform/math.h"
#include "platform/render/gl.h"

class Camera;

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the picture at this size (once, or again when the size changes).
  void Prepare(int size);
  // Fits the light's view to `camera` up to `distance` for a light shining along `direction`.
  void Fit(const Camera& camera, const Vector3& direction, float distance);

  GLuint Framebuffer() const { return _fbo; }
  GLuint Texture() const { return _depth; }
  int Size() const { return _size; }
  const Matrix4& LightViewProjection() const { return _lightViewProjection; }
  // From world to the picture's texture coordinates and depth (0 to 1).
  Matrix4 TextureMatrix() const;
  // The world size of one texel, for the bias that keeps lit surfaces from shadowing themselves.
  float TexelWorldSize() const { return _texelWorld; }

 private:
  GLuint _fbo = 0, _depth = 0;
  int _size = 0;
  Matrix4 _lightViewProjection{1};
  float _texelWorld = 0;
};
