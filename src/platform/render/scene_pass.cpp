#include "platform/render/scene_pass.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/light.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/shaders.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"

ScenePass::ScenePass(GpuCache& cache) : _cache(cache), _lit(LIT_VERTEX_SHADER, LIT_FRAGMENT_SHADER) {
  if (!_lit.Ok()) return;
  _u = {_lit.Uniform("uViewProjection"), _lit.Uniform("uView"),           _lit.Uniform("uTexture"),
        _lit.Uniform("uUnlit"),          _lit.Uniform("uLightCount"),     _lit.Uniform("uLightPosition"),
        _lit.Uniform("uLightDirection"), _lit.Uniform("uLightColor"),     _lit.Uniform("uAmbient"),
        _lit.Uniform("uFog"),            _lit.Uniform("uFogColor"),       _lit.Uniform("uFogRange")};
  glGenBuffers(1, &_instanceBuffer);
}

ScenePass::~ScenePass() {
  if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
}

void ScenePass::Gather(const RenderRegistry& registry) {
  _cameras.clear();
  _lights.clear();
  _items.clear();
  for (Camera* camera : registry.Cameras())
    if (camera->IsAlive()) _cameras.push_back(camera);
  for (const Light* light : registry.Lights())
    if (light->IsAlive() && _lights.size() < MAX_LIGHTS) _lights.push_back(light);
  for (const Renderer* renderer : registry.Renderers()) {
    if (!renderer->IsAlive()) continue;
    _parts.clear();
    renderer->CollectParts(_parts);
    const Material* m = renderer->sharedMaterial;
    const Color color = m ? m->color : Color(1, 1, 1, 1);
    const Texture* texture = m ? m->mainTexture : nullptr;
    const bool unlit = m && m->unlit;
    const int layer = std::clamp(renderer->renderLayer, 0, Renderer::RENDER_LAYER_COUNT - 1);
    for (const Renderer::Part& p : _parts) {
      const Color c(color.r * p.tint.r, color.g * p.tint.g, color.b * p.tint.b, color.a * p.tint.a);
      const bool transparent = c.a < 0.999f;
      // Content meshes follow the built-in shapes in the key, by the index of their id.
      const std::uint64_t meshKey = p.mesh ? std::uint64_t(PRIMITIVE_TYPE_COUNT) + p.mesh->Id().index : std::uint64_t(p.primitive);
      const std::uint64_t key = (std::uint64_t(transparent) << 63) | (std::uint64_t(unlit) << 62) |
                                (std::uint64_t(texture ? texture->Id().index & 0xFFFFFFu : 0) << 32) | (meshKey & 0xFFFFFFFFu);
      _items.push_back({key, texture, p.primitive, p.mesh, unlit, transparent, layer, {p.localToWorld, c}});
    }
  }
  // Stable orders without stable_sort, which allocates a buffer on every call: an insertion sort
  // for the few cameras, and the gathering order as the tie-break of the draw list.
  for (std::size_t i = 1; i < _cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && _cameras[j - 1]->depth > _cameras[j]->depth; --j) std::swap(_cameras[j - 1], _cameras[j]);
  for (std::size_t i = 0; i < _items.size(); ++i) _items[i].order = static_cast<std::uint32_t>(i);
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
}

void ScenePass::Draw(const RenderRegistry& registry, const RenderTarget& screen) {
  _drawCalls = 0;
  _triangles = 0;
  Gather(registry);
  // GPU copies are made before any drawing starts: making one binds buffers and framebuffers.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    if (i > 0 && _items[i].key == _items[i - 1].key) continue;
    if (_items[i].mesh) _cache.MeshOf(*_items[i].mesh);
    _cache.TextureOf(_items[i].texture);
  }
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  for (const Camera* camera : _cameras) {
    const RenderTexture* targetTexture = camera->TargetTexture();
    const RenderTarget& target = targetTexture ? _cache.TargetOf(*targetTexture) : screen;
    if (target.Ready()) DrawCamera(*camera, target);
  }
}

void ScenePass::SetInstanceAttributes(std::size_t firstInstance) const {
  using namespace VertexAttribute;
  const std::size_t base = firstInstance * sizeof(Instance);
  for (GLuint a = 0; a < 4; ++a)
    glVertexAttribPointer(INSTANCE_MODEL + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + a * sizeof(Vector4)));
  glVertexAttribPointer(INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
}

void ScenePass::SetLights() {
  Vector4 position[MAX_LIGHTS], direction[MAX_LIGHTS], color[MAX_LIGHTS];
  for (std::size_t i = 0; i < _lights.size(); ++i) {
    const Light& l = *_lights[i];
    const Transform& t = l.GetTransform();
    const float type = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
    position[i] = Vector4(t.Position(), type);
    direction[i] = Vector4(t.Forward(), std::cos(l.spotAngle * 0.5f * Math::Deg2Rad));
    color[i] = Vector4(l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, std::max(l.range, 1e-3f));
  }
  const auto lightCount = GLsizei(_lights.size());
  glUniform1i(_u.lightCount, lightCount);
  if (lightCount > 0) {
    glUniform4fv(_u.lightPosition, lightCount, &position[0].x);
    glUniform4fv(_u.lightDirection, lightCount, &direction[0].x);
    glUniform4fv(_u.lightColor, lightCount, &color[0].x);
  }
}

void ScenePass::DrawCamera(const Camera& camera, const RenderTarget& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  glDepthMask(GL_TRUE);
  const Color& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  if (camera.clearFlags == CameraClearFlags::SolidColor) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (camera.clearFlags == CameraClearFlags::Depth) glClear(GL_DEPTH_BUFFER_BIT);

  const auto seen = [&camera](const Item& item) { return (camera.cullingMask & (1 << item.layer)) != 0; };
  _instances.clear();
  for (const Item& item : _items)
    if (seen(item)) _instances.push_back(item.instance);
  if (_instances.empty()) return;

  glUseProgram(_lit.Id());
  const Matrix4 view = camera.ViewMatrix();
  const Matrix4 viewProjection = camera.ProjectionMatrix() * view;
  glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(_u.view, 1, GL_FALSE, glm::value_ptr(view));
  SetLights();
  const RenderSettings& settings = RenderSettings::Current();
  glUniform3f(_u.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
  glUniform1i(_u.fog, settings.fog ? 1 : 0);
  glUniform3f(_u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  glUniform2f(_u.fogRange, settings.fogStartDistance, settings.fogEndDistance);
  glUniform1i(_u.texture, 0);
  glActiveTexture(GL_TEXTURE0);

  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // Items are sorted by batch key with the transparent ones last; instances follow the same order.
  std::size_t first = 0;
  std::size_t i = 0;
  while (i < _items.size()) {
    const Item& head = _items[i];
    std::size_t count = 0;
    for (; i < _items.size() && _items[i].key == head.key; ++i)
      if (seen(_items[i])) ++count;
    if (count == 0) continue;
    glDepthMask(head.transparent ? GL_FALSE : GL_TRUE);
    glUniform1i(_u.unlit, head.unlit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, _cache.TextureOf(head.texture));
    const GpuMesh& mesh = head.mesh ? _cache.MeshOf(*head.mesh) : _cache.Primitive(head.primitive);
    glBindVertexArray(mesh.vao);
    SetInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
    ++_drawCalls;
    _triangles += int(count) * (mesh.indexCount / 3);
    first += count;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}
