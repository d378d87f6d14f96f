#pragma once
// The 3D part of a frame: the sun's shadow map fitted to the main camera's view, then every
// registered camera in depth order, into its render texture or the screen, over its sky, drawing
// the registered renderers of the layers in its culling mask, lit by up to MAX_LIGHTS registered
// lights, with the scene's fog. Shapes of one mesh and picture are drawn together as instances, so
// a crowd costs a handful of draw calls.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/renderer.h"
#include "platform/render/shader_program.h"
#include "platform/render/shadow_map.h"

class Camera;
class RenderSettings;
class GpuCache;
class Light;
class RenderRegistry;
struct RenderTarget;
class Texture;

class ScenePass {
 public:
  static constexpr int MAX_LIGHTS = 8;

  explicit ScenePass(GpuCache& cache);
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Ok() const { return _lit.Ok() && _litShadowed.Ok() && _shadow.Ok() && _sky.Ok(); }
  std::string Error() const { return _lit.Error() + _litShadowed.Error() + _shadow.Error() + _sky.Error(); }

  // Draws every camera; counts into the frame's statistics. `shown`: the pictures the screen shows
  // this frame (a camera that draws only while its picture is shown looks there).
  void Draw(const RenderRegistry& registry, const RenderSettings& settings, const RenderTarget& screen,
            std::span<const Texture* const> shown);
  int DrawCalls() const { return _drawCalls; }
  int Triangles() const { return _triangles; }
  int CamerasDrawn() const { return _camerasDrawn; }

 private:
  struct Instance {
    Matrix4 model;
    Color color;
    Color accent;
    Vector4 effects;  // rim light, flash
  };
  static_assert(sizeof(Instance) == 28 * sizeof(float));

  // One shape to draw this frame, with what decides which batch it joins.
  struct Item {
    std::uint64_t key;  // transparent, unlit, picture, mesh: equal keys draw as one batch
    const Texture* texture;
    PrimitiveType primitive;
    const Mesh* mesh;
    bool unlit;
    bool transparent;
    int layer;
    bool selected;  // drawn by the pass at hand
    Vector4 bounds;  // world sphere: centre, radius
    Instance instance;
    std::uint32_t order = 0;  // position when gathered
  };

  // Uniform locations, looked up once when the program is linked.
  struct LitUniforms {
    GLint viewProjection, view, texture, textured, unlit, lightCount, lightPosition, lightDirection, lightColor;
    GLint ambientSky, ambientGround, cameraPosition, fog, fogColor, fogRange;
    GLint shadowLight, shadowMap, shadowMatrix, shadowParams;
  };

  void Gather(const RenderRegistry& registry, std::span<const Texture* const> shown);
  // Draws the shadow map for the main camera; the index of the light that casts it, or -1.
  int DrawShadows();
  void DrawSky(const Camera& camera);
  void DrawCamera(const Camera& camera, const RenderTarget& target, bool shadowed);
  void SetLights(const LitUniforms& u);
  static LitUniforms LookUp(const ShaderProgram& program);
  void SetInstanceAttributes(std::size_t firstInstance) const;
  // One instanced draw of `count` items from `first`, all sharing `head`'s mesh.
  void DrawBatch(const Item& head, std::size_t first, std::size_t count);
  // Runs `draw(head, first, count)` for each batch the camera sees.
  // Marks what a pass draws (the mask's layers, inside the view volume of `viewProjection`) and
  // uploads their instances; false when there is nothing to draw.
  bool Select(int cullingMask, bool opaqueOnly, const Matrix4& viewProjection);
  template <class F>
  void ForEachBatch(F&& draw);

  GpuCache& _cache;
  ShaderProgram _lit;
  ShaderProgram _litShadowed;  // the same, reading the sun's shadow map
  ShaderProgram _shadow;
  ShaderProgram _sky;
  LitUniforms _u{}, _uShadowed{};
  const RenderSettings* _settings = nullptr;  // the frame's, while it is drawn
  const Camera* _main = nullptr;              // the frame's main camera, while it is drawn
  GLint _shadowLightViewProjection = -1;
  GLint _skyInverseViewProjection = -1, _skyHorizon = -1, _skyZenith = -1;
  GLuint _skyVao = 0;
  ShadowMap _shadowMap;
  int _shadowLight = -1;
  GLuint _instanceBuffer = 0;
  int _drawCalls = 0;
  int _triangles = 0;
  int _camerasDrawn = 0;

  // Reused every frame.
  std::vector<Camera*> _cameras;
  std::vector<const Light*> _lights;
  std::vector<Renderer::Part> _parts;
  std::vector<Item> _items;
  std::vector<Instance> _instances;
};
