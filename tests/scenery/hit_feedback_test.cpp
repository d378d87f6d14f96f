/*
 * Checks what the player sees when a character is hit and when time slows down. One test raises
 * the damage event for one of two characters and compares the flash values of their bodies; the
 * other lowers the clock's time scale and compares pixels of the frames before and after. Both
 * build their own engine and step it between a change and the check of its effect.
 */
#include "scenery/hit_feedback.h"

#include <gtest/gtest.h>

#include "core/events.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene_object.h"
#include "simulation/enemy_info.h"
#include "support/test_engine.h"

namespace {
struct Character {
  EnemyInfo* info;
  SkinnedMeshRenderer* body;
};
Character MakeCharacter(TestEngine& engine, const char* name) {
  SceneObject* o = SceneObject::Create(engine.Get(), name);
  // The object stays inactive while it is put together, so HitFlash first becomes active with the
  // EnemyInfo and the renderer already beside it.
  o->SetActive(false);
  auto* info = o->AddComponent<EnemyInfo>();
  auto* body = o->AddComponent<SkinnedMeshRenderer>();
  o->AddComponent<HitFlash>();
  o->SetActive(true);
  return {info, body};
}
}  // namespace

TEST(HitFeedbackTest, OnlyTheHitCharacterFlashesAndTheFlashFades) {
  TestEngine engine;
  const Character hit = MakeCharacter(engine, "Hit"), other = MakeCharacter(engine, "Other");
  engine.Step();
  // The event is raised directly instead of damaging the character, so both characters can hear it
  // and only the EnemyInfo passed along tells them apart.
  GlobalEvents::Of(engine.Get()).OnEnemyWasDamaged.Raise(hit.info, 10);
  engine.Step();
  EXPECT_GT(hit.body->flash, 0.3f);
  EXPECT_EQ(other.body->flash, 0);
  engine.Advance(0.2f);
  EXPECT_EQ(hit.body->flash, 0);
}

TEST(HitFeedbackTest, TheSlowMotionDipDarkensTheScreenEdgesOnly) {
  TestEngine engine;
  engine.Get().SetScreenSize(96, 96);
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine.Get());
  if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering";
  SceneObject* eye = SceneObject::Create(engine.Get(), "Camera");
  auto* camera = eye->AddComponent<Camera>();
  camera->isMain = true;
  camera->backgroundColor = Color(0.8f, 0.8f, 0.8f);
  SceneObject::Create(engine.Get(), "Player")->AddComponent<HitFeedback>();
  engine.Step();
  // The background has one colour, so this corner pixel also serves as the reference for the
  // middle of the dipped frame.
  const Color cornerBefore = renderer->ReadScreen().At(1, 1);
  engine.Get().GetClock().timeScale = 0.25f;
  engine.Step();
  const Image dipped = renderer->ReadScreen();
  EXPECT_LT(dipped.At(1, 1).r, cornerBefore.r - 0.2f) << "dark corners";
  EXPECT_NEAR(dipped.At(48, 48).r, cornerBefore.r, 0.02f) << "a clear middle";
  engine.Get().GetClock().timeScale = 1;
}
