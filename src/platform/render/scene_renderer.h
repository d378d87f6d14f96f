#pragma once
// Draws the frame (the last stage of the engine's step): the scene pass (every camera, see
// scene_pass.h), then what is drawn over the scene on the screen: the user interface's screen pass
// (screen_pass.h) and the quads queued during the frame. The GPU copies of meshes and pictures live in one
// cache, which drops those whose asset is gone. The screen is an offscreen picture: a window
// copies it to its surface with Present, a headless run reads it back.
#include <cstdint>
#include <memory>

#include "platform/engine.h"
#include "platform/render/image.h"

class Texture;
class RenderTexture;

class SceneRenderer : public EngineModule {
 public:
  static constexpr int MAX_LIGHTS = 8;

  // The engine's renderer on the headless GPU context; nullptr when there is none. `samples` per
  // pixel smooth the edges of the screen (multisampling, as many as the context supports). It
  // draws the engine's frames while it lives, and must not outlive the engine.
  static std::unique_ptr<SceneRenderer> CreateHeadless(Engine& engine, int samples = 1);
  // On the OpenGL ES context that is current (a window's).
  static std::unique_ptr<SceneRenderer> CreateForCurrentContext(Engine& engine, int samples = 1);
  // The engine's renderer; nullptr when nothing renders (headless without pictures).
  static SceneRenderer* Of(Engine& engine);

  ~SceneRenderer() override;
  ModuleSlot Slot() const override { return ModuleSlot::Render; }

  void Render() override;
  // A headless run draws only the frames it keeps; the others skip the GPU work.
  void SetDrawing(bool drawing) { _drawing = drawing; }
  // The share of the screen's resolution that the 3D scene is drawn at (MIN_SCENE_SCALE to 1): a
  // slow GPU draws fewer of the scene's pixels, while the interface keeps the screen's. Positions on
  // the screen (taps, cameras' rays) do not change with it. A multisampled screen is always whole.
  static constexpr float MIN_SCENE_SCALE = 0.25f;
  void SetSceneScale(float scale);
  float SceneScale() const;
  // Copies the last frame onto the current context's default framebuffer of the given size.
  void Present(int width, int height);

  // The last frame drawn to the screen, and the last picture drawn into a render texture.
  Image ReadScreen() const;
  Image ReadTexture(const RenderTexture& texture) const;
  // Waits until the GPU has finished the frame (benchmarks time whole frames with it).
  void WaitForGpu() const;
  // Statistics of the last frame drawn: draw calls, triangles, every OpenGL call made, and the
  // cameras that drew (one that draws only while its picture is shown may sit a frame out).
  int DrawCalls() const;
  int Triangles() const;
  std::uint64_t GlCalls() const;
  int CamerasDrawn() const;
  // GPU copies held for meshes, pictures and render textures.
  std::size_t CachedAssetCount() const;

  // A picture (or plain colour when texture is null) over the screen, in pixels from the bottom
  // left; `uv` selects the part of the picture (min, max). Drawn in the order queued, at the next
  // Render.
  void DrawScreenQuad(Vector2 min, Vector2 max, const Texture* texture, Color color,
                      Vector4 uv = {0, 0, 1, 1});

 private:
  struct Impl;
  SceneRenderer(Engine& engine, std::unique_ptr<Impl> impl);
  Engine& _engine;
  std::unique_ptr<Impl> _impl;
  bool _drawing = true;
};
