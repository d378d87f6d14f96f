#include "platform/render/scene_renderer.h"

#include "platform/log.h"
#include "platform/render/gl.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/gpu_context.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_pass.h"
#include "platform/render/screen_pass.h"
#include "platform/render/screen_quads.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_module.h"

struct SceneRenderer::Impl {
  GpuCache cache;
  ScenePass scene{cache};
  ScreenQuads screenQuads;
  ScreenPass interface;
  RenderTarget screen;
  int samples = 1;
  int drawCalls = 0;

  ~Impl() { screen.Release(); }
  bool Ok() const { return scene.Ok() && screenQuads.Ok() && interface.Ok(); }
  void Frame();
  int DrawInterface();
};

void SceneRenderer::Impl::Frame() {
  const Engine& engine = Engine::Current();
  screen.Resize(engine.ScreenWidth(), engine.ScreenHeight(), samples);
  cache.DropDead();
  scene.Draw(RenderRegistry::Get(), screen);
  // Over the scene: the screen's own drawing.
  drawCalls = scene.DrawCalls() + DrawInterface() + screenQuads.Draw(cache, screen);
  screen.Resolve();
}

int SceneRenderer::Impl::DrawInterface() {
  UiModule* ui = Engine::Current().FindModule<UiModule>();
  if (!ui || !screen.Ready()) return 0;
  const DrawList& list = ui->BuildDrawList();
  if (list.Empty()) return 0;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  auto lookUp = [](void* c, const Texture* t) { return static_cast<GpuCache*>(c)->TextureOf(t); };
  return interface.Draw(list, screen.width, screen.height, &ui->Atlas().GetTexture(), lookUp, &cache);
}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateHeadless(int samples) {
  if (!GpuContext::MakeHeadlessCurrent()) return nullptr;
  return CreateForCurrentContext(samples);
}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateForCurrentContext(int samples) {
  auto impl = std::make_unique<Impl>();
  impl->samples = samples;
  if (!impl->Ok()) {
    Log::Error("The renderer's shaders do not build: " + impl->scene.Error() + impl->screenQuads.Error() + impl->interface.Error());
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

std::size_t SceneRenderer::CachedAssetCount() const { return _impl->cache.EntryCount(); }

void SceneRenderer::DrawScreenQuad(Vector2 min, Vector2 max, const Texture* texture, Color color, Vector4 uv) {
  _impl->screenQuads.Add(min, max, texture, color, uv);
}
