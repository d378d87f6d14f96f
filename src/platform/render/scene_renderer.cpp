#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/gpu_context.h"
#include "platform/render/light.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_pass.h"
#include "platform/render/shader_program.h"
#include "platform/render/shaders.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_module.h"

namespace {
struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  GLuint texture = 0;
  std::uint32_t version = 0;
};

// The colour picture and depth buffer a camera draws into.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

struct Instance {
  Matrix4 model;
  Color color;
};
static_assert(sizeof(Instance) == 20 * sizeof(float));

// One shape to draw this frame, with what decides which batch it joins.
struct Item {
  std::uint64_t key;  // transparent, unlit, picture, mesh: equal keys draw as one batch
  const Texture* texture;
  PrimitiveType mesh;
  bool unlit;
  bool transparent;
  int layer;
  Instance instance;
  std::uint32_t order = 0;  // position when gathered
};

void CreateTarget(Target& t, int width, int height) {
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

void DeleteTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

Image ReadTarget(const Target& t) {
  Image image;
  if (!t.fbo) return image;
  image.width = t.width;
  image.height = t.height;
  image.rgba.resize(std::size_t(t.width) * std::size_t(t.height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}
}  // namespace

struct SceneRenderer::Impl {
  ShaderProgram lit{LIT_VERTEX_SHADER, LIT_FRAGMENT_SHADER};
  ScreenPass screenPass;
  std::array<GpuMesh, PRIMITIVE_TYPE_COUNT> meshes;
  GLuint instanceBuffer = 0;
  GLuint white = 0;
  Target screen;
  std::unordered_map<ObjectId, GpuTexture, ObjectIdHash> textures;
  mutable std::unordered_map<ObjectId, Target, ObjectIdHash> renderTextures;
  int drawCalls = 0;

  // Reused every frame.
  std::vector<Camera*> cameras;
  std::vector<const Light*> lights;
  std::vector<Renderer::Part> parts;
  std::vector<Item> items;
  std::vector<Instance> instances;
  DrawList screenQuads;  // queued with DrawScreenQuad

  Impl();
  ~Impl();
  bool Ok() const { return lit.Ok() && screenPass.Ok(); }
  void Frame();
  void Gather();
  void DrawCamera(const Camera& camera);
  void DrawScreen();
  static GLuint LookUpTexture(void* self, const Texture* texture) { return static_cast<Impl*>(self)->TextureId(texture); }
  GLuint TextureId(const Texture* texture);
  const Target& TargetOf(const RenderTexture& texture) const;
  void SetInstanceAttributes(std::size_t firstInstance);
};

SceneRenderer::Impl::Impl() {
  if (!Ok()) return;
  for (int i = 0; i < PRIMITIVE_TYPE_COUNT; ++i) {
    const MeshData data = BuildPrimitive(PrimitiveType(i));
    GpuMesh& m = meshes[std::size_t(i)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 2), data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = GLsizei(data.indices.size());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glGenBuffers(1, &instanceBuffer);

  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

SceneRenderer::Impl::~Impl() {
  for (GpuMesh& m : meshes) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertices) glDeleteBuffers(1, &m.vertices);
    if (m.indices) glDeleteBuffers(1, &m.indices);
  }
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (white) glDeleteTextures(1, &white);
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
  for (auto& [id, t] : renderTextures) DeleteTarget(t);
  DeleteTarget(screen);
}

GLuint SceneRenderer::Impl::TextureId(const Texture* texture) {
  if (!texture) return white;
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) return TargetOf(*rt).color;
  if (texture->Pixels().empty()) return white;
  GpuTexture& g = textures[texture->Id()];
  if (!g.texture) {
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  if (g.version != texture->Version()) {
    g.version = texture->Version();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
  }
  return g.texture;
}

const Target& SceneRenderer::Impl::TargetOf(const RenderTexture& texture) const {
  Target& t = renderTextures[texture.Id()];
  if (t.width != texture.Width() || t.height != texture.Height()) {
    DeleteTarget(t);
    if (texture.Width() > 0 && texture.Height() > 0) CreateTarget(t, texture.Width(), texture.Height());
  }
  return t;
}

void SceneRenderer::Impl::Gather() {
  cameras.clear();
  lights.clear();
  items.clear();
  for (const auto& object : Engine::Current().Scene().Objects()) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    for (const auto& c : object->Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* camera = dynamic_cast<Camera*>(c.get())) cameras.push_back(camera);
      else if (auto* light = dynamic_cast<const Light*>(c.get())) {
        if (lights.size() < MAX_LIGHTS) lights.push_back(light);
      } else if (auto* renderer = dynamic_cast<const Renderer*>(c.get())) {
        parts.clear();
        renderer->CollectParts(parts);
        const Material* m = renderer->sharedMaterial;
        const Color color = m ? m->color : Color(1, 1, 1, 1);
        const Texture* texture = m ? m->mainTexture : nullptr;
        const bool unlit = m && m->unlit;
        const bool transparent = color.a < 0.999f;
        for (const Renderer::Part& p : parts) {
          const std::uint64_t key = (std::uint64_t(transparent) << 63) | (std::uint64_t(unlit) << 62) |
                                    (std::uint64_t(texture ? texture->Id().index : 0) << 8) | std::uint64_t(p.mesh);
          items.push_back({key, texture, p.mesh, unlit, transparent, object->Layer(), {p.localToWorld, color}});
        }
      }
    }
  }
  // Stable orders without stable_sort, which allocates a buffer on every call: an insertion sort
  // for the few cameras, and the gathering order as the tie-break of the draw list.
  for (std::size_t i = 1; i < cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j) std::swap(cameras[j - 1], cameras[j]);
  for (std::size_t i = 0; i < items.size(); ++i) items[i].order = static_cast<std::uint32_t>(i);
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
}

void SceneRenderer::Impl::Frame() {
  drawCalls = 0;
  const Engine& engine = Engine::Current();
  if (screen.width != engine.ScreenWidth() || screen.height != engine.ScreenHeight()) {
    DeleteTarget(screen);
    if (engine.ScreenWidth() > 0 && engine.ScreenHeight() > 0) CreateTarget(screen, engine.ScreenWidth(), engine.ScreenHeight());
  }
  Gather();
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  for (const Camera* camera : cameras) DrawCamera(*camera);
  DrawScreen();
}

void SceneRenderer::Impl::SetInstanceAttributes(std::size_t firstInstance) {
  const std::size_t base = firstInstance * sizeof(Instance);
  for (GLuint a = 0; a < 4; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + a * sizeof(Vector4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
}

void SceneRenderer::Impl::DrawCamera(const Camera& camera) {
  const RenderTexture* targetTexture = camera.TargetTexture();
  const Target& target = targetTexture ? TargetOf(*targetTexture) : screen;
  if (!target.fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  glDepthMask(GL_TRUE);
  const Color& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  if (camera.clearFlags == CameraClearFlags::SolidColor) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (camera.clearFlags == CameraClearFlags::Depth) glClear(GL_DEPTH_BUFFER_BIT);

  instances.clear();
  for (const Item& item : items)
    if (camera.cullingMask & (1 << item.layer)) instances.push_back(item.instance);
  if (instances.empty()) return;

  glUseProgram(lit.Id());
  const Matrix4 view = camera.ViewMatrix();
  const Matrix4 viewProjection = camera.ProjectionMatrix() * view;
  glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(lit.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
  Vector4 position[MAX_LIGHTS], direction[MAX_LIGHTS], color[MAX_LIGHTS];
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const Light& l = *lights[i];
    const Transform& t = l.GetTransform();
    const float type = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
    position[i] = Vector4(t.Position(), type);
    direction[i] = Vector4(t.Forward(), std::cos(l.spotAngle * 0.5f * Math::Deg2Rad));
    color[i] = Vector4(l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, std::max(l.range, 1e-3f));
  }
  const auto lightCount = GLsizei(lights.size());
  glUniform1i(lit.Uniform("uLightCount"), lightCount);
  if (lightCount > 0) {
    glUniform4fv(lit.Uniform("uLightPosition"), lightCount, &position[0].x);
    glUniform4fv(lit.Uniform("uLightDirection"), lightCount, &direction[0].x);
    glUniform4fv(lit.Uniform("uLightColor"), lightCount, &color[0].x);
  }
  const RenderSettings& settings = RenderSettings::Current();
  glUniform3f(lit.Uniform("uAmbient"), settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
  glUniform1i(lit.Uniform("uFog"), settings.fog ? 1 : 0);
  glUniform3f(lit.Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  glUniform2f(lit.Uniform("uFogRange"), settings.fogStartDistance, settings.fogEndDistance);
  glUniform1i(lit.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // Items are sorted by batch key with the transparent ones last; instances follow the same order.
  std::size_t first = 0;
  std::size_t i = 0;
  while (i < items.size()) {
    const Item& head = items[i];
    std::size_t count = 0;
    for (; i < items.size() && items[i].key == head.key; ++i)
      if (camera.cullingMask & (1 << items[i].layer)) ++count;
    if (count == 0) continue;
    glDepthMask(head.transparent ? GL_FALSE : GL_TRUE);
    glUniform1i(lit.Uniform("uUnlit"), head.unlit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureId(head.texture));
    const GpuMesh& mesh = meshes[std::size_t(head.mesh)];
    glBindVertexArray(mesh.vao);
    SetInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
    ++drawCalls;
    first += count;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::Impl::DrawScreen() {
  if (!screen.fbo) {
    screenQuads.Clear();
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  if (UiModule* ui = Engine::Current().FindModule<UiModule>()) {
    const DrawList& list = ui->BuildDrawList();
    if (!list.Empty()) drawCalls += screenPass.Draw(list, screen.width, screen.height, &ui->Atlas().GetTexture(), LookUpTexture, this);
  }
  drawCalls += screenPass.Draw(screenQuads, screen.width, screen.height, nullptr, LookUpTexture, this);
  screenQuads.Clear();
}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateHeadless() {
  if (!GpuContext::MakeHeadlessCurrent()) return nullptr;
  return CreateForCurrentContext();
}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateForCurrentContext() {
  auto impl = std::make_unique<Impl>();
  if (!impl->Ok()) {
    Log::Error("The renderer's shaders do not build: " + impl->lit.Error() + impl->screenPass.Error());
    return nullptr;
  }
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

SceneRenderer* SceneRenderer::Current() { return Engine::Exists() ? Engine::Current().FindModule<SceneRenderer>() : nullptr; }

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
  if (Engine::Exists()) Engine::Current().AddModule(this);
}

SceneRenderer::~SceneRenderer() {
  if (Engine::Exists()) Engine::Current().RemoveModule(this);
}

void SceneRenderer::Render() {
  if (_drawing) _impl->Frame();
  else _impl->screenQuads.Clear();
}

void SceneRenderer::Present(int width, int height) {
  if (!_impl->screen.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->screen.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _impl->screen.width, _impl->screen.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image SceneRenderer::ReadScreen() const { return ReadTarget(_impl->screen); }

Image SceneRenderer::ReadTexture(const RenderTexture& texture) const { return ReadTarget(_impl->TargetOf(texture)); }

int SceneRenderer::DrawCalls() const { return _impl->drawCalls; }

void SceneRenderer::DrawScreenQuad(Vector2 min, Vector2 max, const Texture* texture, Color color, Vector4 uv) {
  const UiVertex a{min, {uv.x, uv.y}, color}, b{{max.x, min.y}, {uv.z, uv.y}, color};
  const UiVertex c{max, {uv.z, uv.w}, color}, d{{min.x, max.y}, {uv.x, uv.w}, color};
  _impl->screenQuads.AddQuad(a, b, c, d, texture);
}
