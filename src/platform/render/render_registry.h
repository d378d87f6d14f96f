#pragma once
// What the cameras draw, kept up to date by the components themselves: cameras, lights and
// renderers join when they are enabled on an active object and leave when they are disabled or
// destroyed, as bodies do with the physics world. The renderer reads these lists every frame
// instead of walking the scene.
#include <vector>

#include "platform/engine.h"

class Camera;
class Light;
class Renderer;

class RenderRegistry final : public EngineModule {
 public:
  static RenderRegistry& Of(Engine& engine) { return engine.Service<RenderRegistry>(); }
  // The engine's registry, or nullptr when nothing has registered yet.
  static RenderRegistry* Find(const Engine& engine) { return engine.FindModule<RenderRegistry>(); }

  // Cameras and lights keep the order in which they were enabled.
  const std::vector<Camera*>& Cameras() const { return _cameras; }
  const std::vector<Light*>& Lights() const { return _lights; }
  // In no particular order.
  const std::vector<Renderer*>& Renderers() const { return _renderers; }

  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);

 private:
  std::vector<Camera*> _cameras;
  std::vector<Light*> _lights;
  std::vector<Renderer*> _renderers;
};
