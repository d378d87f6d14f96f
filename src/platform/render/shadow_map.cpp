#include "platform/render/shadow_map.h"

#include "platform/render/camera.h"
#include "platform/scene_object.h"

ShadowMap::~ShadowMap() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_depth) glDeleteTextures(1, &_depth);
}

void ShadowMap::Prepare(int size) {
  if (size == _size && _fbo) return;
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_depth) glDeleteTextures(1, &_depth);
  _size = size;
  glGenTextures(1, &_depth);
  glBindTexture(GL_TEXTURE_2D, _depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler: a linear filter then blends four comparisons (hardware PCF).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Bound only where the lit shader's shadow sampler reads it, not on the unit that was active.
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

void ShadowMap::Fit(const Camera& camera, const Vector3& direction, float distance) {
  // The slice of the view to cover, as a sphere: it keeps its size however the camera turns.
  const Transform& t = camera.GetTransform();
  const float nearD = camera.nearClipPlane;
  const float farD = std::max(nearD + 1.0f, std::min(distance, camera.farClipPlane));
  const float tanY = std::tan(camera.fieldOfView * 0.5f * Math::Deg2Rad);
  const float tanX = tanY * camera.Aspect();
  const float farCorner = farD * std::sqrt(1 + tanX * tanX + tanY * tanY);
  // The centre along the view that is equally far from the near point and the far corners.
  const float along = std::min(farD, 0.5f * (farCorner * farCorner - nearD * nearD) / std::max(farD - nearD, 1e-3f));
  const Vector3 centre = t.Position() + t.Forward() * along;
  const float radius = std::max(std::sqrt((farD - along) * (farD - along) + farD * farD * (tanX * tanX + tanY * tanY)), along - nearD);

  const Vector3 d = Math::Normalized(direction);
  const Vector3 up = std::abs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Matrix4 rotation = glm::lookAtLH(Vector3(0), d, up);
  // Snap the centre to whole texels in the light's view.
  _texelWorld = 2 * radius / float(std::max(_size, 1));
  Vector3 c = Vector3(rotation * Vector4(centre, 1));
  c.x = std::floor(c.x / _texelWorld) * _texelWorld;
  c.y = std::floor(c.y / _texelWorld) * _texelWorld;
  const Matrix4 view = glm::translate(Matrix4(1), -c) * rotation;
  // Casters behind the covered sphere (a tall house, a tree) still throw their shadow into it.
  const Matrix4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - 60.0f, radius);
  _lightViewProjection = projection * view;
}

Matrix4 ShadowMap::TextureMatrix() const {
  const Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
  return bias * _lightViewProjection;
}
