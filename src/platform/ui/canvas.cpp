/*
 * Fits a reference resolution into the screen, hands the result out as the root frame and
 * rectangle, and reports canvases and masks being switched on or off to the UiModule.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_module.h"

float Canvas::ScaleFor(Vector2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The smaller ratio keeps both axes inside: a 1440x1920 screen against 1080x1920 gives min(1.33,
  // 1) = 1, and RootLayout then makes the canvas 1440 units wide.
  return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void Canvas::RootLayout(Affine2& frame, UiRect& rect) const {
  const Engine& engine = GetEngine();
  const Vector2 screen(float(engine.ScreenWidth()), float(engine.ScreenHeight()));
  const float scale = ScaleFor(screen);
  frame = Affine2::Scale(scale);
  rect = {{0, 0}, scale > 0 ? screen / scale : Vector2(0)};
}

void Canvas::Awake() {
  // The windows keep working, and their tweens keep running, while the game is paused.
  GetTransform().Root().GetSceneObject().SetProcessMode(ProcessMode::Always);
}

void RectMask::OnEnable() { UiModule::LayoutChanged(*this); }
void RectMask::OnDisable() { UiModule::LayoutChanged(*this); }

void Canvas::OnEnable() { UiModule::Of(GetEngine()).Register(this); }
void Canvas::OnDisable() { UiModule::Of(GetEngine()).Unregister(this); }
