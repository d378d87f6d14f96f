/*
 * Draws one frame of the scene with OpenGL, in instanced batches. Draw gathers the live cameras,
 * lights and renderers into flat lists and sorts the shapes by a key, so that those sharing mesh,
 * picture and blending lie side by side. The shadow map comes next, then each camera in order of
 * depth. Both kinds of pass work alike: Select marks and uploads the visible instances, then
 * ForEachBatch walks the same list and hands each run to DrawBatch. The marks and the instance
 * buffer are shared, so one pass must finish before the next one selects.
 */
#include "platform/render/scene_pass.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/color_space.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/light.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/shaders.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"

namespace {
// The texture unit of the shadow map; pictures use unit 0.
constexpr GLint SHADOW_UNIT = 1;

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// What the lit shader takes: the colour in linear light, its alpha as it is.
Color Linear(const Color& c) {
  const Vector3 l = ColorSpace::ToLinear(c);
  return {l.x, l.y, l.z, c.a};
}
// A shader source with a feature switched on: the define goes after the version line.
std::string WithDefine(const char* source, const char* name) {
  // GLSL wants the version directive ahead of other code, hence the second line. If the source has
  // no newline, npos + 1 wraps to 0 and the define goes in front.
  const std::string text(source);
  const std::size_t line = text.find('\n') + 1;
  return text.substr(0, line) + "#define " + name + "\n" + text.substr(line);
}
}  // namespace

ScenePass::ScenePass(GpuCache& cache)
    : _cache(cache),
      _lit(LIT_VERTEX_SHADER, LIT_FRAGMENT_SHADER),
      _litShadowed(LIT_VERTEX_SHADER, WithDefine(LIT_FRAGMENT_SHADER, "SHADOWS").c_str()),
      _shadow(SHADOW_VERTEX_SHADER, SHADOW_FRAGMENT_SHADER),
      _sky(SKY_VERTEX_SHADER, SKY_FRAGMENT_SHADER) {
  // Without working shaders no uniforms are looked up and no GL objects are made; the destructor
  // tests each handle for that reason.
  if (!Ok()) return;
  _u = LookUp(_lit);
  _uShadowed = LookUp(_litShadowed);
  _shadowLightViewProjection = _shadow.Uniform("uLightViewProjection");
  _skyInverseViewProjection = _sky.Uniform("uInverseViewProjection");
  _skyHorizon = _sky.Uniform("uHorizon");
  _skyZenith = _sky.Uniform("uZenith");
  glGenBuffers(1, &_instanceBuffer);
  glGenVertexArrays(1, &_skyVao);
}

ScenePass::~ScenePass() {
  if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
  if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
}

// Rebuilds the frame's lists from the registry. The vectors are cleared rather than replaced, so
// their storage is used again from frame to frame.
void ScenePass::Gather(const RenderRegistry& registry, std::span<const Texture* const> shown) {
  _cameras.clear();
  _lights.clear();
  _items.clear();
  for (Camera* camera : registry.Cameras()) {
    if (!camera->IsAlive()) continue;
    const RenderTexture* target = camera->TargetTexture();
    // A camera filling a texture may ask to be drawn only while that texture is in `shown`;
    // otherwise its picture stays as it was last drawn.
    if (target && camera->drawOnlyWhileShown && std::find(shown.begin(), shown.end(), target) == shown.end()) continue;
    _cameras.push_back(camera);
  }
  // Lights past MAX_LIGHTS are left out, in the order they were enabled. SetLights relies on this
  // limit for its fixed arrays, and the shadow light's number is an index into this list.
  for (const Light* light : registry.Lights())
    if (light->IsAlive() && _lights.size() < MAX_LIGHTS) _lights.push_back(light);
  for (const Renderer* renderer : registry.Renderers()) {
    if (!renderer->IsAlive()) continue;
    _parts.clear();
    renderer->CollectParts(_parts);
    const Material* m = renderer->sharedMaterial;
    const Color color = m ? m->color : Color(1, 1, 1, 1);
    const Color accent = m ? m->accentColor : Color(1, 1, 1, 1);
    const Color linearColor = Linear(color), linearAccent = Linear(accent);
    const Vector4 effects(m ? m->rimLight : 0.0f, std::clamp(renderer->flash, 0.0f, 1.0f), 0, 0);
    const Texture* texture = m ? m->mainTexture : nullptr;
    const bool unlit = m && m->unlit;
    // Clamping keeps the shift by layer in Select within the 32 bits of the culling mask.
    const int layer = std::clamp(renderer->renderLayer, 0, Renderer::RENDER_LAYER_COUNT - 1);
    for (const Renderer::Part& p : _parts) {
      const Color c = Multiply(color, p.tint);
      // Lit shapes take linear colours: worked out once per renderer unless the part is tinted.
      const bool tinted = p.tint != Color(1, 1, 1, 1);
      const Color shapeColor = unlit ? c : tinted ? Linear(c) : linearColor;
      const Color shapeAccent = unlit ? Multiply(accent, p.tint) : tinted ? Linear(Multiply(accent, p.tint)) : linearAccent;
      // Material and tint count together: an opaque material with a tint of alpha 0.5 gives 0.5,
      // so the part joins the transparent batches. From 0.999 up it counts as opaque.
      const bool transparent = c.a < 0.999f;
      // Content meshes follow the built-in shapes in the key, by the index of their id.
      const std::uint64_t meshKey = p.mesh ? std::uint64_t(PRIMITIVE_TYPE_COUNT) + p.mesh->Id().index : std::uint64_t(p.primitive);
      // From the top bit down: transparent, unlit, 24 bits of texture index, 32 bits of mesh.
      // Sorting thus puts opaque lit shapes first and transparent ones last. With six built-in
      // shapes, a content mesh of index 3 gets mesh key 9, clear of theirs. Anything else that
      // must differ between draws has to go into the key or into the instance data.
      const std::uint64_t key = (std::uint64_t(transparent) << 63) | (std::uint64_t(unlit) << 62) |
                                (std::uint64_t(texture ? texture->Id().index & 0xFFFFFFu : 0) << 32) | (meshKey & 0xFFFFFFFFu);
      const Matrix4& w = p.localToWorld;
      // The longest axis of the matrix sets the scale, so the sphere holds the shape under uneven
      // scaling too: a radius of 1 scaled by (1, 3, 2) becomes 3.
      const float scale = std::max({glm::length(Vector3(w[0])), glm::length(Vector3(w[1])), glm::length(Vector3(w[2]))});
      const float radius = (p.mesh ? p.mesh->BoundingRadius() : PrimitiveBoundingRadius(p.primitive)) * scale;
      _items.push_back({key, texture, p.primitive, p.mesh, unlit, transparent, layer, false, Vector4(Vector3(w[3]), radius),
                        {w, shapeColor, shapeAccent, effects}});
    }
  }
  // Stable orders without stable_sort, which allocates a buffer on every call: an insertion sort
  // for the few cameras, and the gathering order as the tie-break of the draw list.
  for (std::size_t i = 1; i < _cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && _cameras[j - 1]->depth > _cameras[j]->depth; --j) std::swap(_cameras[j - 1], _cameras[j]);
  for (std::size_t i = 0; i < _items.size(); ++i) _items[i].order = static_cast<std::uint32_t>(i);
  // Equal keys fall back to the gathering order, which makes the result the same as a stable sort.
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
}

// Entry point for a frame. The settings and main camera are kept in members for the passes below,
// and the counters start again from zero.
void ScenePass::Draw(const RenderRegistry& registry, const RenderSettings& settings, const RenderTarget& screen,
                     std::span<const Texture* const> shown) {
  _settings = &settings;
  _main = Camera::Main(registry);
  _drawCalls = 0;
  _triangles = 0;
  _camerasDrawn = 0;
  Gather(registry, shown);
  // GPU copies are made before any drawing starts: making one binds buffers and framebuffers.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    // Equal keys mean the same mesh and picture, so the first item of each run is enough.
    if (i > 0 && _items[i].key == _items[i - 1].key) continue;
    if (_items[i].mesh) _cache.MeshOf(*_items[i].mesh);
    _cache.TextureOf(_items[i].texture);
  }
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  // Must come before the cameras: it selects into the same item flags and instance buffer they
  // use, and the main camera samples the finished map.
  _shadowLight = DrawShadows();
  const Camera* main = _main;
  for (const Camera* camera : _cameras) {
    const RenderTexture* targetTexture = camera->TargetTexture();
    const RenderTarget& target = targetTexture ? _cache.TargetOf(*targetTexture) : screen;
    if (!target.Ready()) continue;
    // Only the main camera gets the shadowed shader, since the map is fitted to its view.
    DrawCamera(*camera, target, camera == main && _shadowLight >= 0);
    ++_camerasDrawn;
  }
}

// Marks the items a view can see and uploads their instances in list order. ForEachBatch depends
// on both the marks and that order. False means nothing was selected and the buffer was left
// alone.
bool ScenePass::Select(int cullingMask, bool opaqueOnly, const Matrix4& m) {
  // The planes of the view volume, pointing inward (rows of the matrix combined).
  Vector4 planes[6];
  // glm stores columns, so m[column][row] is read across to get rows. A point is inside when its
  // clip x lies between -w and w, which makes row3 + row0 and row3 - row0 the left and right
  // planes; y and z follow suit.
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = row3 + row0, planes[1] = row3 - row0, planes[2] = row3 + row1;
  planes[3] = row3 - row1, planes[4] = row3 + row2, planes[5] = row3 - row2;
  // Unit normals make the plane test a true distance that can be compared with a radius. The floor
  // avoids dividing by zero for a degenerate matrix.
  for (Vector4& p : planes) p /= std::max(glm::length(Vector3(p)), 1e-6f);
  _instances.clear();
  for (Item& item : _items) {
    item.selected = (cullingMask & (1 << item.layer)) != 0 && !(opaqueOnly && (item.transparent || item.unlit));
    // A sphere is dropped once its centre lies a full radius or more outside a plane: with radius
    // 2, a distance of -1.5 stays and -2.5 goes. Near a corner a sphere just out of view may still
    // pass, which costs a draw but loses no shape.
    for (int i = 0; i < 6 && item.selected; ++i)
      item.selected = glm::dot(Vector3(planes[i]), Vector3(item.bounds)) + planes[i].w > -item.bounds.w;
    if (item.selected) _instances.push_back(item.instance);
  }
  if (_instances.empty()) return false;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  // Giving the buffer new storage each time lets draws already issued keep reading the old
  // contents.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(), GL_STREAM_DRAW);
  return true;
}

// Calls `draw` once for each run of equal keys that has selected items, with the run's place in
// the instance buffer.
template <class F>
void ScenePass::ForEachBatch(F&& draw) {
  // Items are sorted by batch key with the transparent ones last; instances follow the same order.
  std::size_t first = 0;
  // `i` counts all items, `first` only selected ones. For keys A, A, B with the second A culled,
  // the calls are (A, 0, 1) and (B, 1, 1).
  std::size_t i = 0;
  while (i < _items.size()) {
    const Item& head = _items[i];
    std::size_t count = 0;
    for (; i < _items.size() && _items[i].key == head.key; ++i)
      if (_items[i].selected) ++count;
    if (count == 0) continue;
    draw(head, first, count);
    first += count;
  }
}

// Draws `count` copies of one mesh. The vertex array must be bound before the instance pointers
// are set, because it is what records them.
void ScenePass::DrawBatch(const Item& head, std::size_t first, std::size_t count) {
  const GpuMesh& mesh = head.mesh ? _cache.MeshOf(*head.mesh) : _cache.Primitive(head.primitive);
  glBindVertexArray(mesh.vao);
  SetInstanceAttributes(first);  // from the instance buffer, which Select left bound
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
  ++_drawCalls;
  _triangles += int(count) * (mesh.indexCount / 3);
}

// Points the per-instance attributes at a batch's first instance, so that instance 0 of the draw
// reads element `firstInstance` of the shared buffer. Each pointer takes the buffer bound to
// GL_ARRAY_BUFFER at that moment.
void ScenePass::SetInstanceAttributes(std::size_t firstInstance) const {
  using namespace VertexAttribute;
  const std::size_t base = firstInstance * sizeof(Instance);
  auto pointer = [base](GLuint location, std::size_t offset) {
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offset));
  };
  // An attribute holds at most four floats, so the matrix takes four locations, one per column.
  // Offsets start at 0: the matrix has to stay the first member of Instance.
  for (GLuint a = 0; a < 4; ++a) pointer(INSTANCE_MODEL + a, a * sizeof(Vector4));
  pointer(INSTANCE_COLOR, offsetof(Instance, color));
  pointer(INSTANCE_ACCENT, offsetof(Instance, accent));
  pointer(INSTANCE_EFFECTS, offsetof(Instance, effects));
}

// Fills the shadow map and returns the casting light's index in `_lights`, or -1 when there is no
// shadow to sample this frame.
int ScenePass::DrawShadows() {
  const RenderSettings& settings = *_settings;
  const Camera* main = _main;
  if (!settings.shadows || !main || main->TargetTexture()) return -1;
  int caster = -1;
  for (std::size_t i = 0; i < _lights.size() && caster < 0; ++i)
    if (_lights[i]->type == LightType::Directional && _lights[i]->intensity > 0) caster = int(i);
  if (caster < 0) return -1;
  _shadowMap.Prepare(std::clamp(settings.shadowMapSize, 256, 4096));
  _shadowMap.Fit(*main, _lights[std::size_t(caster)]->GetTransform().Forward(), settings.shadowDistance);

  // Shapes are tested against the light's volume, not the camera's, so one outside the view can
  // still cast into it. The main camera's culling mask applies: what it does not draw casts
  // nothing.
  if (!Select(main->cullingMask, true, _shadowMap.LightViewProjection())) return -1;
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowMap.Framebuffer());
  glViewport(0, 0, _shadowMap.Size(), _shadowMap.Size());
  // glClear obeys the depth mask, so writing has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Both faces cast, and a slope-scaled offset keeps lit faces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(_shadow.Id());
  glUniformMatrix4fv(_shadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(_shadowMap.LightViewProjection()));
  ForEachBatch([&](const Item& head, std::size_t first, std::size_t count) {
    DrawBatch(head, first, count);
  });
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_TEST);
  return caster;
}

// The list is positional: its order must match the members of LitUniforms, and swapping two of the
// same type would still compile.
ScenePass::LitUniforms ScenePass::LookUp(const ShaderProgram& l) {
  return {l.Uniform("uViewProjection"), l.Uniform("uView"),         l.Uniform("uTexture"),       l.Uniform("uTextured"),
          l.Uniform("uUnlit"),
          l.Uniform("uLightCount"),     l.Uniform("uLightPosition"), l.Uniform("uLightDirection"), l.Uniform("uLightColor"),
          l.Uniform("uAmbientSky"),     l.Uniform("uAmbientGround"), l.Uniform("uCameraPosition"), l.Uniform("uFog"),
          l.Uniform("uFogColor"),       l.Uniform("uFogRange"),      l.Uniform("uShadowLight"),    l.Uniform("uShadowMap"),
          l.Uniform("uShadowMatrix"),   l.Uniform("uShadowParams")};
}

// Packs each light into three vectors whose fourth numbers are the type (0 directional, 1 point, 2
// any other), the cosine of half the spot angle (60 degrees gives cos 30, about 0.87) and the
// range, kept above zero.
void ScenePass::SetLights(const LitUniforms& u) {
  Vector4 position[MAX_LIGHTS], direction[MAX_LIGHTS], color[MAX_LIGHTS];
  for (std::size_t i = 0; i < _lights.size(); ++i) {
    const Light& l = *_lights[i];
    const Transform& t = l.GetTransform();
    const float type = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
    position[i] = Vector4(t.Position(), type);
    direction[i] = Vector4(t.Forward(), std::cos(l.spotAngle * 0.5f * Math::Deg2Rad));
    color[i] = Vector4(ColorSpace::ToLinear(l.color) * l.intensity, std::max(l.range, 1e-3f));
  }
  const auto lightCount = GLsizei(_lights.size());
  glUniform1i(u.lightCount, lightCount);
  if (lightCount > 0) {
    glUniform4fv(u.lightPosition, lightCount, &position[0].x);
    glUniform4fv(u.lightDirection, lightCount, &direction[0].x);
    glUniform4fv(u.lightColor, lightCount, &color[0].x);
  }
}

void ScenePass::DrawSky(const Camera& camera) {
  // With fog the horizon takes the fog's colour, so far shapes melt into the sky, and the background
  // colour is overhead; without it the sky deepens from the background colour upward.
  const RenderSettings& settings = *_settings;
  const Color& bg = camera.backgroundColor;
  const Color& fog = settings.fogColor;
  const Vector3 horizon = settings.fog ? Vector3(fog.r, fog.g, fog.b) : Vector3(bg.r, bg.g, bg.b);
  const Vector3 zenith = settings.fog ? Vector3(bg.r, bg.g, bg.b) * 0.92f : horizon * Vector3(0.62f, 0.74f, 0.92f);
  // The sky leaves the depth buffer as cleared, so shapes at any distance draw over it.
  glDepthMask(GL_FALSE);
  glUseProgram(_sky.Id());
  // Takes clip space back to the world, so a view direction can be found for each point of the
  // screen.
  const Matrix4 inverse = glm::inverse(camera.ProjectionMatrix() * camera.ViewMatrix());
  glUniformMatrix4fv(_skyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(_skyHorizon, 1, &horizon.x);
  glUniform3fv(_skyZenith, 1, &zenith.x);
  glBindVertexArray(_skyVao);
  // Three vertices without a buffer; the empty vertex array is bound because core profiles refuse
  // to draw without one.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++_drawCalls;
  ++_triangles;
}

// Clears the target as the camera asks, then draws the sky and the shapes over it. Other clear
// flags leave the target's picture and depth for this camera to draw on.
void ScenePass::DrawCamera(const Camera& camera, const RenderTarget& target, bool shadowed) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  glDepthMask(GL_TRUE);
  const Color& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Sky) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (camera.clearFlags == CameraClearFlags::Depth) glClear(GL_DEPTH_BUFFER_BIT);
  if (camera.clearFlags == CameraClearFlags::Sky) DrawSky(camera);

  const Matrix4 view = camera.ViewMatrix();
  const Matrix4 viewProjection = camera.ProjectionMatrix() * view;
  // With nothing in view the clear and sky still stand, and no state has been switched on yet that
  // would need undoing.
  if (!Select(camera.cullingMask, false, viewProjection)) return;

  const LitUniforms& u = shadowed ? _uShadowed : _u;
  glUseProgram((shadowed ? _litShadowed : _lit).Id());
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(view));
  const Vector3 eye = camera.GetTransform().Position();
  glUniform3fv(u.cameraPosition, 1, &eye.x);
  SetLights(u);
  const RenderSettings& settings = *_settings;
  const Color& sky = settings.ambientLight;
  const Color ground = Multiply(sky, settings.ambientGroundTint);
  const Vector3 skyLinear = ColorSpace::ToLinear(sky), groundLinear = ColorSpace::ToLinear(ground);
  glUniform3fv(u.ambientSky, 1, &skyLinear.x);
  glUniform3fv(u.ambientGround, 1, &groundLinear.x);
  glUniform1i(u.fog, settings.fog ? 1 : 0);
  // The fog colour goes over unconverted, like the sky's and the unlit shapes' colours, while the
  // ambient light above is made linear.
  glUniform3f(u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  glUniform2f(u.fogRange, settings.fogStartDistance, settings.fogEndDistance);
  glUniform1i(u.texture, 0);
  if (shadowed) {
    glUniform1i(u.shadowMap, SHADOW_UNIT);
    // SetLights sends the lights in `_lights` order, so this index names the same light in the
    // shader.
    glUniform1i(u.shadowLight, _shadowLight);
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.Texture());
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(_shadowMap.TextureMatrix()));
    glUniform3f(u.shadowParams, 1.0f / float(_shadowMap.Size()), std::clamp(settings.shadowStrength, 0.0f, 1.0f),
                _shadowMap.TexelWorldSize() * 1.5f);
  }
  // The picture sampler reads unit 0 in every batch, textured or not (WebGL checks it at each draw):
  // a batch without a picture finds the plain white one there, never what another pass left.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _cache.TextureOf(nullptr));

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Batches come sorted by what they switch, so each switch is set only when it changes.
  int depthWrite = -1, unlit = -1, textured = -1;
  const Texture* bound = nullptr;
  ForEachBatch([&](const Item& head, std::size_t first, std::size_t count) {
    // The switches start at -1, which matches neither 0 nor 1, so the first batch sets them all.
    // Transparent shapes are tested against depth but do not write it, so they do not hide what is
    // drawn after them.
    if (depthWrite != int(!head.transparent)) {
      depthWrite = int(!head.transparent);
      glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (unlit != int(head.unlit)) glUniform1i(u.unlit, unlit = int(head.unlit));
    if (textured != int(head.texture != nullptr)) glUniform1i(u.textured, textured = int(head.texture != nullptr));
    if (head.texture && head.texture != bound) glBindTexture(GL_TEXTURE_2D, _cache.TextureOf(bound = head.texture));
    DrawBatch(head, first, count);
  });
  glBindVertexArray(0);
  // The next camera needs depth writes on for its clear, and its sky is drawn with the depth test
  // off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}
