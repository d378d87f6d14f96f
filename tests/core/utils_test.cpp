/*
 * Exercises the Utils helpers for layer checks, cloning, fetching components and screenshots. Each
 * test builds its own engine and creates the objects it needs in code, so the tests share no
 * scene. The screenshot test also touches the disk, and it is skipped when no headless renderer
 * can be created.
 */
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/utils.h"
#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas_group.h"
#include "support/test_engine.h"

TEST(UtilsTest, IsEnemyForStandingAndKnockedDownCharactersOnly) {
  TestEngine engine;
  SceneObject* o = SceneObject::Create(engine.Get(), "Body");
  struct Case {
    const char* layer;
    bool enemy;
  };
  // One object goes through all the layers, so nothing but its layer can change the answer.
  for (Case c : {Case{"Enemy", true}, Case{"HitEnemy", true}, Case{"Friend", false}, Case{"Default", false}}) {
    o->SetLayer(LayerMaskStruct::GetIndex(engine.Get(), c.layer));
    EXPECT_EQ(Utils::IsEnemy(*o), c.enemy) << c.layer;
  }
}

TEST(UtilsTest, CloneObjectTakesTheTemplatesPlaceActiveAndUnscaled) {
  TestEngine engine;
  SceneObject* parent = SceneObject::Create(engine.Get(), "Row");
  SceneObject* tile = SceneObject::Create(engine.Get(), "Tile", &parent->GetTransform());
  // An unusual alpha, so that a clone with a freshly made CanvasGroup would be noticed.
  tile->AddComponent<CanvasGroup>()->alpha = 0.25f;
  tile->GetTransform().SetLocalPosition({3, 0, 1});
  tile->GetTransform().SetLocalRotation(Math::Euler({0, 45, 0}));
  // Scale and active state are the two things the clone must not take over: it gets scale 1 and is
  // active, while position, rotation and parent match the template.
  tile->GetTransform().SetLocalScale(Vector3(4));
  tile->SetActive(false);

  CanvasGroup* clone = Utils::CloneObject<CanvasGroup>(*tile);
  ASSERT_NE(clone, nullptr);
  Transform& t = clone->GetTransform();
  EXPECT_TRUE(clone->GetSceneObject().ActiveSelf());
  EXPECT_EQ(t.Parent(), &parent->GetTransform());
  EXPECT_EQ(t.LocalPosition(), Vector3(3, 0, 1));
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), tile->GetTransform().LocalRotation())), 1.0f, 1e-6f);
  EXPECT_EQ(t.LocalScale(), Vector3(1));
  EXPECT_FLOAT_EQ(clone->alpha, 0.25f);
  EXPECT_FALSE(tile->ActiveSelf()) << "the template itself stays as it was";
}

TEST(UtilsTest, GetOrAddComponentAddsOnlyOnce) {
  TestEngine engine;
  SceneObject* o = SceneObject::Create(engine.Get(), "A");
  // The helper is handed a Camera and works on the object that owns it. The first call has to add
  // the CanvasGroup, the second has to find that same one.
  Component* host = o->AddComponent<Camera>();
  CanvasGroup* first = Utils::GetOrAddComponent<CanvasGroup>(*host);
  CanvasGroup* second = Utils::GetOrAddComponent<CanvasGroup>(*host);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(o->GetComponents<CanvasGroup>().size(), 1u);
}

TEST(UtilsTest, MakeScreenShotWritesIntoTheDataFolderOnly) {
  TestEngine engine;
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine.Get());
  if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering";
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "railshot_shots";
  // A picture left by an earlier run would satisfy the exists check without anything being
  // written.
  std::filesystem::remove_all(dir);
  Application::SetPersistentDataPath(engine.Get(), dir);
  SceneObject::Create(engine.Get(), "Camera")->AddComponent<Camera>()->isMain = true;
  engine.Step();
  Utils::MakeScreenShot(engine.Get(), "../../outside.png");
  Application::SetPersistentDataPath(engine.Get(), {});
  EXPECT_TRUE(std::filesystem::exists(dir / "outside.png")) << "only the file name counts";
  // This is where ../../ would lead from the data folder. The log line below still quotes the name
  // as it was requested, next to the path really used.
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path().parent_path() / "outside.png"));
  EXPECT_TRUE(engine.Log().Contains("Saved to: " + (dir / "outside.png").string() + " :fileName = ../../outside.png"));
}
