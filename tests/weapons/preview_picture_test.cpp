// The preview rig's picture: the shown weapon drawn into the rig's render texture, which the store
// and the new-weapon window show.
#include <gtest/gtest.h>

#include "platform/content/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_transform.h"
#include "support/test_engine.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/weapon_model.h"

namespace {
bool Drawn(const Image& picture, int x, int y, Color background) {
  const Color c = picture.At(x, y);
  return std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) +
             std::abs(c.a - background.a) > 0.05f;
}

// Share of the picture's pixels that differ from its background colour.
float Covered(const Image& picture, Color background) {
  int covered = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) covered += Drawn(picture, x, y, background);
  return float(covered) / float(picture.width * picture.height);
}

// Pixels drawn on the picture's outermost rows and columns.
int DrawnOnTheBorder(const Image& picture, Color background) {
  int drawn = 0;
  for (int i = 0; i < picture.width; ++i) drawn += Drawn(picture, i, 0, background) + Drawn(picture, i, picture.height - 1, background);
  for (int i = 0; i < picture.height; ++i) drawn += Drawn(picture, 0, i, background) + Drawn(picture, picture.width - 1, i, background);
  return drawn;
}
}  // namespace

TEST(PreviewPicture, TheRigDrawsTheShownWeaponWholeAndTurningIntoItsTexture) {
  TestEngine engine;
  engine.Get().SetScreenSize(90, 160);
  const std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine.Get());
  if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering";
  ASSERT_TRUE(engine.Get().GetSceneManager().LoadScene("scenes/Level1"));
  engine.Step();
  HiddenCameraBeh::Init(engine.Get());
  Camera* camera = HiddenCameraBeh::Instance(engine.Get())->GetSceneObject().GetComponentInChildren<Camera>(true);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->TargetTexture(), nullptr) << "the rig draws into a texture";
  RenderTexture& texture = *camera->TargetTexture();
  const Color background = camera->backgroundColor;
  // The rig draws only while something shows its picture, as the store and the new-weapon window do.
  SceneObject* canvas = SceneObject::Create(engine.Get(), "Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* shown = SceneObject::Create(engine.Get(), "Preview", &canvas->GetTransform());
  shown->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
  shown->AddComponent<RawPicture>()->texture = &texture;

  engine.Step();
  EXPECT_LT(Covered(renderer->ReadTexture(texture), background), 0.01f) << "nothing shown yet";
  float previous = 0;
  for (const char* weapon : {"Pistol", "Spear", "Bazooka"}) {
    HiddenCameraBeh::SetWeapon(engine.Get(), weapon);
    engine.Step();
    const float covered = Covered(renderer->ReadTexture(texture), background);
    EXPECT_GT(covered, 0.02f) << weapon << " is drawn into the preview";
    EXPECT_NE(covered, previous) << weapon << " replaces the weapon shown before";
    previous = covered;
    // Only the shown copy is on the layers the rig's camera draws, none of the level.
    EXPECT_EQ(camera->cullingMask & 1, 0) << "the level's render layer";
    for (const Renderer* r : HiddenCameraBeh::Instance(engine.Get())->ActiveWeapon()->GetSceneObject().GetComponentsInChildren<Renderer>(true))
      EXPECT_NE(camera->cullingMask & (1 << r->renderLayer), 0) << weapon << ": " << r->GetSceneObject().Name();
  }

  // The long Spear turns and stays whole in the picture all the way round.
  HiddenCameraBeh::SetWeapon(engine.Get(), "Spear");
  engine.Step();
  const Image start = renderer->ReadTexture(texture);
  for (int step = 1; step <= 8; ++step) {
    renderer->SetDrawing(false);
    engine.Step(59);
    renderer->SetDrawing(true);
    engine.Step();
    const Image picture = renderer->ReadTexture(texture);
    EXPECT_EQ(DrawnOnTheBorder(picture, background), 0) << "the Spear leaves the picture after " << step << " s";
    if (step == 1) {
      EXPECT_NE(picture.rgba, start.rgba) << "the weapon turns";
    }
  }
}
