// The shipped characters side by side, lit as in a level: each kind wears its own colours over the
// same skin, and death greys all of it. The picture is written for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene_object.h"
#include "simulation/enemy_info.h"
#include "support/test_engine.h"

// Renders one frame of the three characters and checks the colours of single pixels on shirt and
// face, then gives one of them the dead material and samples it again.
TEST(CharacterLookTest, EachKindWearsItsColoursOverTheSameSkin) {
  TestEngine engine;
  engine.Get().SetScreenSize(480, 360);
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine.Get());
  // GTEST_SKIP returns from the test body, so nothing below runs with a null renderer.
  if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering";
  SceneObject* eye = SceneObject::Create(engine.Get(), "Camera");
  eye->GetTransform().SetPosition({0, 1.3f, -3.2f});
  eye->GetTransform().LookAt({0, 1.0f, 0});
  auto* camera = eye->AddComponent<Camera>();
  camera->isMain = true;
  camera->backgroundColor = Color(0.55f, 0.75f, 0.9f);
  SceneObject* sun = SceneObject::Create(engine.Get(), "Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  const char* kinds[] = {"Enemy", "EnemyHeavy", "Friend"};
  std::vector<SceneObject*> characters;
  for (int i = 0; i < 3; ++i) {
    SceneObject* prototype = engine.Get().GetResources().LoadTemplate(kinds[i]);
    ASSERT_NE(prototype, nullptr) << kinds[i];
    SceneObject* c = Instantiate(*prototype);
    // The i - 1 centres the row on the camera's axis: x is -1.1, 0 and 1.1 for i = 0, 1 and 2.
    c->GetTransform().SetPosition({float(i - 1) * 1.1f, 0, 0});
    c->GetTransform().SetEulerAngles({0, 180, 0});  // facing the camera
    characters.push_back(c);
  }
  engine.Step();
  // Finds the bone's world position, adds the offset, projects the point with the camera and cuts
  // the result to a whole pixel. It reads the screen anew on each call, so after another step it
  // samples the new frame; the check of the dead skin relies on that. The path must name a bone of
  // the character.
  auto at = [&](SceneObject* c, const char* bone, Vector3 offset) {
    const Vector3 p = camera->WorldToScreenPoint(c->GetTransform().Find(bone)->Position() + offset);
    return renderer->ReadScreen().At(int(p.x), int(p.y));
  };
  // Taken before the material is changed, so the written picture shows all three characters alive.
  const Image image = renderer->ReadScreen();
  std::vector<Color> shirts, faces;
  for (SceneObject* c : characters) {
    // The offset is added in world axes and doesn't turn with the character, so -0.1 in z moves
    // the point towards the camera at z = -3.2.
    shirts.push_back(at(c, "Body/Hips/Spine", {0, 0.22f, -0.1f}));
    faces.push_back(at(c, "Body/Hips/Spine/Head", {0, 0.08f, -0.1f}));
  }
  // The indices follow kinds: 0 is Enemy and 2 is Friend. EnemyHeavy, at 1, has only its face
  // checked.
  EXPECT_GT(shirts[0].r, shirts[0].b + 0.3f) << "runners wear red";
  EXPECT_GT(shirts[2].b, shirts[2].r + 0.3f) << "friends wear blue";
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(faces[std::size_t(i)].r, faces[std::size_t(i)].b + 0.1f) << kinds[i] << ": a skin-coloured face";
    EXPECT_NEAR(faces[std::size_t(i)].r, faces[0].r, 0.12f) << kinds[i] << ": the same skin";
  }
  const auto file = std::filesystem::path(::testing::TempDir()) / "railshot_characters.png";
  EXPECT_TRUE(image.WritePng(file));
  std::cout << "characters: " << file.string() << "\n";

  characters[0]->GetComponent<SkinnedMeshRenderer>()->sharedMaterial = engine.Get().GetResources().LoadAsset<Material>("DeadSkin");
  // The new material shows in the samples only once another frame has been made.
  engine.Step();
  // Grey is measured as the spread between the largest and smallest channel: (0.50, 0.45, 0.42)
  // spreads 0.08 and passes, (0.7, 0.3, 0.2) spreads 0.5 and fails.
  for (const Color& c : {at(characters[0], "Body/Hips/Spine", {0, 0.22f, -0.1f}), at(characters[0], "Body/Hips/Spine/Head", {0, 0.08f, -0.1f})})
    EXPECT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.12f) << "dead: grey all over";
}

TEST(CharacterLookTest, AWoundGoesDownWithTheBody) {
  TestEngine engine;
  for (const char* kind : {"Enemy", "EnemyHeavy", "Friend"}) {
    SCOPED_TRACE(kind);
    SceneObject* character = Instantiate(*engine.Get().GetResources().LoadTemplate(kind));
    engine.Step();
    Transform* spine = character->GetTransform().Find("Body/Hips/Spine");
    ASSERT_NE(spine, nullptr);
    // Kept by value before the blow, because the spine's position changes as the body falls.
    const Vector3 standing = spine->Position();
    character->GetComponent<EnemyInfo>()->DamageEnemy(1000, true, nullptr);
    engine.Advance(1.0f);
    SceneObject* wound = nullptr;
    // Only direct children of the spine are searched, so a wound attached elsewhere leaves the
    // pointer null and fails the assertion.
    for (Transform* t : spine->Children())
      if (t->GetSceneObject().Name() == "Wound") wound = &t->GetSceneObject();
    ASSERT_NE(wound, nullptr) << "the wound is on the chest";
    EXPECT_TRUE(wound->ActiveInHierarchy()) << "shown by the hit";
    EXPECT_GT(Math::Distance(spine->Position(), standing), 0.5f) << "the body fell";
    // The two limits work together: the spine has moved more than 0.5, so a wound left where the
    // spine stood would be farther away than 0.35.
    EXPECT_LT(Math::Distance(wound->GetTransform().Position(), spine->Position()), 0.35f) << "and the wound with it";
    Destroy(character);
    engine.Step();
  }
}
