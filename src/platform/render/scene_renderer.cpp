/*
 * Draws a frame into an offscreen screen target, from which it is later copied to a window or read
 * back. The interface's draw list comes first because its pictures decide which cameras draw; the
 * scene follows, then the interface and the queued quads on top, and the resolve comes last. The
 * factories need a current GL context and give null if loading the library or building a shader
 * fails. A renderer is a module of its engine from construction to destruction, which is how Of
 * finds it.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/render/gl.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/gpu_context.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_pass.h"
#include "platform/render/screen_pass.h"
#include "platform/render/screen_quads.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_module.h"

// The scene pass is built with a reference to the cache, so the cache must stay declared before
// it: members are built in this order and destroyed in reverse.
struct SceneRenderer::Impl {
  explicit Impl(Engine& e) : engine(e) {}
  Engine& engine;
  GpuCache cache;
  ScenePass scene{cache};
  ScreenQuads screenQuads;
  ScreenPass interface;
  RenderTarget screen;
  // The 3D scene at a share of the screen's resolution, when it is drawn smaller (see SetSceneScale).
  RenderTarget smallScene;
  float sceneScale = 1;
  int samples = 1;
  int drawCalls = 0;
  std::uint64_t glCalls = 0;
  // The pictures the screen shows this frame (kept to reuse its room).
  std::vector<const Texture*> shown;

  ~Impl() {
    screen.Release();
    smallScene.Release();
  }
  bool Ok() const { return scene.Ok() && screenQuads.Ok() && interface.Ok(); }
  void Frame();
  int DrawInterface(UiModule* ui, const DrawList* list);
};

void SceneRenderer::Impl::Frame() {
  // The counter runs on across frames, so the frame's own calls are the difference taken at the
  // end.
  const std::uint64_t glCallsBefore = GlCalls::count;
  screen.Resize(engine.ScreenWidth(), engine.ScreenHeight(), samples);
  cache.DropDead();
  // The interface is laid out first, so the scene knows which render textures the screen shows.
  UiModule* ui = engine.FindModule<UiModule>();
  // The list is kept by pointer and drawn after the scene, so it must not be rebuilt in between.
  const DrawList* list = ui ? &ui->BuildDrawList() : nullptr;
  shown.clear();
  if (list)
    for (const DrawCommand& command : list->Commands())
      if (command.texture) shown.push_back(command.texture);
  // Must come before the quads are drawn, since drawing empties their queue.
  screenQuads.CollectTextures(shown);
  // A scene drawn smaller is stretched over the screen before the interface is drawn on it at the
  // screen's own resolution. A multisampled screen takes no stretched copy: it is always drawn whole.
  const int sceneWidth = std::max(1, int(std::lround(float(screen.width) * sceneScale)));
  // At scale 0.5 a height of 1080 gives 540. A height of 1 at 0.25 rounds to 0 and is raised to 1,
  // so the target never has an empty side.
  const int sceneHeight = std::max(1, int(std::lround(float(screen.height) * sceneScale)));
  if (screen.samples == 1 && (sceneWidth < screen.width || sceneHeight < screen.height)) {
    smallScene.Resize(sceneWidth, sceneHeight);
    scene.Draw(RenderRegistry::Of(engine), RenderSettings::Of(engine), smallScene, shown);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, smallScene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen.fbo);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, screen.width, screen.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    // At full size the small target is not needed, so its memory is given back; the other branch
    // sizes it again.
    smallScene.Release();
    scene.Draw(RenderRegistry::Of(engine), RenderSettings::Of(engine), screen, shown);
  }
  // Over the scene: the screen's own drawing.
  drawCalls = scene.DrawCalls() + DrawInterface(ui, list) + screenQuads.Draw(cache, screen);
  // Comes after the last drawing, so that Present copies a complete picture.
  screen.Resolve();
  glCalls = GlCalls::count - glCallsBefore;
}

int SceneRenderer::Impl::DrawInterface(UiModule* ui, const DrawList* list) {
  if (!ui || !list || list->Empty() || !screen.Ready()) return 0;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  // A lambda without captures converts to the plain function pointer the pass takes, so the cache
  // travels as the context argument.
  auto lookUp = [](void* c, const Texture* t) { return static_cast<GpuCache*>(c)->TextureOf(t); };
  return interface.Draw(*list, screen.width, screen.height, &ui->Atlas().GetTexture(), lookUp, &cache);
}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateHeadless(Engine& engine, int samples) {
  if (!GpuContext::MakeHeadlessCurrent()) return nullptr;
  return CreateForCurrentContext(engine, samples);
}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateForCurrentContext(Engine& engine, int samples) {
  if (std::string error; !GlLibrary::Load(error)) {
    Log::Error("No renderer: " + error);
    return nullptr;
  }
  // The passes build their shaders while Impl is constructed, so the GL library has to be loaded
  // by now.
  auto impl = std::make_unique<Impl>(engine);
  impl->samples = samples;
  if (!impl->Ok()) {
    Log::Error("The renderer's shaders do not build: " + impl->scene.Error() + impl->screenQuads.Error() + impl->interface.Error());
    return nullptr;
  }
  // The constructor is private, out of make_unique's reach.
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(engine, std::move(impl)));
}

SceneRenderer* SceneRenderer::Of(Engine& engine) { return engine.FindModule<SceneRenderer>(); }
SceneRenderer::SceneRenderer(Engine& engine, std::unique_ptr<Impl> impl) : _engine(engine), _impl(std::move(impl)) {
  _engine.AddModule(this);
}

// Runs before _impl is destroyed, so the engine lets go of the module while it is still whole.
SceneRenderer::~SceneRenderer() { _engine.RemoveModule(this); }

void SceneRenderer::Render() {
  // A skipped frame still empties the quad queue; otherwise its quads would pile up and appear in
  // the next frame drawn.
  if (_drawing) _impl->Frame();
  else _impl->screenQuads.Clear();
}

void SceneRenderer::SetSceneScale(float scale) { _impl->sceneScale = std::clamp(scale, MIN_SCENE_SCALE, 1.0f); }

float SceneRenderer::SceneScale() const { return _impl->sceneScale; }

void SceneRenderer::Present(int width, int height) {
  const RenderTarget& screen = _impl->screen;
  if (!screen.Ready()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.ReadFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image SceneRenderer::ReadScreen() const { return _impl->screen.Read(); }

Image SceneRenderer::ReadTexture(const RenderTexture& texture) const { return _impl->cache.TargetOf(texture).Read(); }

void SceneRenderer::WaitForGpu() const { glFinish(); }

int SceneRenderer::DrawCalls() const { return _impl->drawCalls; }

int SceneRenderer::Triangles() const { return _impl->scene.Triangles(); }

std::uint64_t SceneRenderer::GlCalls() const { return _impl->glCalls; }

int SceneRenderer::CamerasDrawn() const { return _impl->scene.CamerasDrawn(); }

std::size_t SceneRenderer::CachedAssetCount() const { return _impl->cache.EntryCount(); }

// Only the texture's pointer is queued, so the texture must live until the next Render.
void SceneRenderer::DrawScreenQuad(Vector2 min, Vector2 max, const Texture* texture, Color color, Vector4 uv) {
  _impl->screenQuads.Add(min, max, texture, color, uv);
}
