/*
 * Checks which cameras, lights and renderers take part in a frame, and what drawing them costs.
 * The first tests switch components and objects on and off and look at the registry's lists, or
 * ask Camera::Main which camera comes first. The rest draw frames and read pixels, draw calls,
 * triangles, cameras drawn or cached assets, to see layer masks, cameras that wait to be shown and
 * the release of GPU copies at work.
 */
#include "platform/render/render_registry.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_transform.h"
#include "render_fixture.h"

TEST_F(RenderTest, CamerasLightsAndRenderersAreListedOnlyWhileEnabledAndActive) {
  Camera* first = AddCamera({0, 0, -5}, Color(0, 0, 0));
  Camera* second = AddCamera({0, 0, -6}, Color(0, 0, 0));
  Light* light = AddDirectionalLight({0, 0, 1}, Color(1, 1, 1));
  MeshRenderer* box = AddShape(PrimitiveType::Box, {0, 0, 0}, nullptr);
  const RenderRegistry& registry = RenderRegistry::Of(engine->Get());
  auto listed = [](const auto& list, const auto* item) { return std::find(list.begin(), list.end(), item) != list.end(); };
  EXPECT_EQ(Camera::Main(engine->Get()), first);

  // Both ways out of the lists are covered: the camera and the box are disabled as components,
  // while the light goes with its inactive object.
  first->SetEnabled(false);
  light->GetSceneObject().SetActive(false);
  box->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine->Get()), second) << "the next camera marked main";
  EXPECT_FALSE(listed(registry.Cameras(), first));
  EXPECT_FALSE(listed(registry.Lights(), light));
  EXPECT_FALSE(listed(registry.Renderers(), box));

  // Enabling puts the camera at the end, so the order is now second, first, and the main camera
  // does not change back.
  first->SetEnabled(true);
  light->GetSceneObject().SetActive(true);
  box->SetEnabled(true);
  EXPECT_TRUE(listed(registry.Lights(), light));
  EXPECT_TRUE(listed(registry.Renderers(), box));
  EXPECT_EQ(Camera::Main(engine->Get()), second) << "cameras keep the order in which they were enabled";

  Destroy(&second->GetSceneObject());
  Destroy(box);
  // The lists are read after a step, once the destruction has been carried out. From here on box
  // is compared as an address and not followed.
  engine->Step();
  EXPECT_EQ(Camera::Main(engine->Get()), first);
  EXPECT_FALSE(listed(registry.Renderers(), box));
}

TEST_F(RenderTest, RenderersLeavingInAnyOrderLeaveTheOthersListed) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(AddShape(PrimitiveType::Box, {float(i), 0, 0}, nullptr));
  // The first, the last and one from the middle leave in turn. A list that fills a gap with its
  // last entry has to remember where the moved one went, or a later removal would take out the
  // wrong renderer.
  for (int i : {0, 5, 2}) boxes[std::size_t(i)]->SetEnabled(false);
  const std::vector<Renderer*>& listed = RenderRegistry::Of(engine->Get()).Renderers();
  ASSERT_EQ(listed.size(), 3u);
  // Membership alone is checked; the order of the remaining renderers is left open.
  for (int i : {1, 3, 4}) EXPECT_NE(std::find(listed.begin(), listed.end(), boxes[std::size_t(i)]), listed.end()) << i;
}

TEST_F(RenderTest, CameraDrawsOnlyTheRenderLayersOfItsMask) {
  const Color sky(0, 0, 0);
  Camera* camera = AddCamera({0, 0, -5}, sky);
  Material* red = NewMaterial(Color(1, 0, 0));
  red->unlit = true;
  MeshRenderer* left = AddShape(PrimitiveType::Box, {-1, 0, 0}, red);
  MeshRenderer* right = AddShape(PrimitiveType::Box, {1, 0, 0}, red);
  right->renderLayer = 3;
  // Projected from z = -0.5, the box's face toward the camera at z = -5, so the pixels fall on
  // what is seen.
  const Vector3 leftPx = camera->WorldToScreenPoint({-1, 0, -0.5f}), rightPx = camera->WorldToScreenPoint({1, 0, -0.5f});
  camera->cullingMask = 1 << 3;
  // The physics layer of the object does not decide what a camera draws.
  left->GetSceneObject().SetLayer(3);
  // The objects' layers are the reverse of the render layers: the left object has 3 and the right
  // 0. A mask tested against them would show the wrong box in both frames.
  right->GetSceneObject().SetLayer(0);
  Image image = Frame();
  ExpectColorNear(image.At(int(leftPx.x), int(leftPx.y)), sky);
  ExpectColorNear(image.At(int(rightPx.x), int(rightPx.y)), Color(1, 0, 0));
  // Every layer but 3, so the two boxes trade places in the picture.
  camera->cullingMask = ~(1 << 3);
  image = Frame();
  ExpectColorNear(image.At(int(leftPx.x), int(leftPx.y)), Color(1, 0, 0));
  ExpectColorNear(image.At(int(rightPx.x), int(rightPx.y)), sky);
}

TEST_F(RenderTest, ACameraDrawsNothingOfTheLayersOutsideItsMask) {
  Camera* camera = AddCamera({0, 0, -5}, Color(0, 0, 0));
  // Three indices make a triangle; taking the count from the mesh data keeps the expectations
  // right if the primitives change.
  const int sphere = int(BuildPrimitive(PrimitiveType::Sphere).indices.size() / 3);
  const int box = int(BuildPrimitive(PrimitiveType::Box).indices.size() / 3);
  AddShape(PrimitiveType::Box, {-1, 0, 0}, nullptr);
  AddShape(PrimitiveType::Box, {0, 1, 0}, nullptr);
  AddShape(PrimitiveType::Sphere, {1, 0, 0}, nullptr)->renderLayer = 1;
  // The two boxes share a mesh and a material and so take one call, with 2 * box triangles; the
  // sphere takes another. A mask of -1 has every bit set and draws both groups, while bit 5
  // matches no shape here.
  const struct {
    int mask, drawCalls, triangles;
  } cases[] = {{1 << 1, 1, sphere}, {1 << 0, 1, 2 * box}, {-1, 2, 2 * box + sphere}, {1 << 5, 0, 0}};
  for (const auto& c : cases) {
    camera->cullingMask = c.mask;
    Frame();
    EXPECT_EQ(renderer->DrawCalls(), c.drawCalls) << "mask " << c.mask;
    EXPECT_EQ(renderer->Triangles(), c.triangles) << "mask " << c.mask;
  }
}

TEST_F(RenderTest, ACameraThatDrawsOnlyWhileShownWaitsForItsPictureOnTheScreen) {
  const Color textureSky(0.9f, 0.9f, 0.2f);
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  RenderTexture target(16, 16);
  // Placed 100 units to the side and turned along z, away from the main camera's view, so that its
  // background is what fills the texture.
  Camera* preview = AddCamera({100, 0, -3}, textureSky);
  preview->isMain = false;
  preview->GetTransform().SetForward({0, 0, 1});
  preview->SetTargetTexture(&target);
  preview->drawOnlyWhileShown = true;
  SceneObject* canvas = SceneObject::Create(engine->Get(), "Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* shown = SceneObject::Create(engine->Get(), "Preview", &canvas->GetTransform());
  shown->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
  shown->AddComponent<RawPicture>()->texture = &target;
  shown->SetActive(false);

  Frame();
  EXPECT_EQ(renderer->CamerasDrawn(), 1) << "no widget shows the picture: only the main camera draws";
  shown->SetActive(true);
  Frame();
  EXPECT_EQ(renderer->CamerasDrawn(), 2) << "a widget shows it";
  // The middle of the 16 by 16 target holds the background, which shows that the preview really
  // drew and was not merely counted.
  ExpectColorNear(renderer->ReadTexture(target).At(8, 8), textureSky);
  shown->SetActive(false);
  Frame();
  EXPECT_EQ(renderer->CamerasDrawn(), 1) << "the widget is hidden again";
  // Asked for before the frame that should count it. The widget is still hidden, so the quad alone
  // brings the preview back.
  renderer->DrawScreenQuad({0, 0}, {8, 8}, &target, Color(1, 1, 1));
  Frame();
  EXPECT_EQ(renderer->CamerasDrawn(), 2) << "a screen quad shows it";
  preview->drawOnlyWhileShown = false;
  Frame();
  EXPECT_EQ(renderer->CamerasDrawn(), 2) << "a camera without the setting draws whether shown or not";
}

TEST_F(RenderTest, GpuCopiesOfAssetsThatAreGoneAreDropped) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  MeshData data = BuildPrimitive(PrimitiveType::Sphere);
  auto mesh = std::make_unique<Mesh>(data);
  auto picture = std::make_unique<Texture>(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255});
  auto target = std::make_unique<RenderTexture>(8, 8);
  Material* material = NewMaterial(Color(1, 1, 1));
  material->mainTexture = picture.get();
  MeshRenderer* shape = AddShape(PrimitiveType::Box, {0, 0, 0}, material);
  // The shared mesh is drawn in place of the box that AddShape was given, which is how the sphere
  // gets its GPU copy.
  shape->sharedMesh = mesh.get();
  Camera* preview = AddCamera({0, 0, -5}, Color(0, 0, 0));
  preview->isMain = false;
  preview->SetTargetTexture(target.get());
  Frame();
  // Other assets may be cached as well, so the total is kept and the last check compares against
  // it instead of a fixed number.
  const std::size_t held = renderer->CachedAssetCount();
  EXPECT_GE(held, 3u) << "the mesh, the picture and the render texture";

  // The renderer goes first, then the assets it drew: the next frame frees their GPU copies.
  Destroy(&shape->GetSceneObject());
  Destroy(&preview->GetSceneObject());
  // The step carries out the destruction before the assets are freed, so no live shape or camera
  // still points at them.
  engine->Step();
  mesh.reset();
  picture.reset();
  target.reset();
  Frame();
  EXPECT_EQ(renderer->CachedAssetCount(), held - 3);
}

TEST_F(RenderTest, ContentMeshDrawsWithItsVertexColours) {
  Camera* camera = AddCamera({0, 0, -1.2f}, Color(0, 0, 0));
  camera->GetTransform().SetForward({0, 0, 1});
  Mesh* mesh = engine->Get().GetResources().LoadAsset<Mesh>("Tricolour");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->TriangleCount(), 2);
  Material* white = NewMaterial(Color(1, 1, 1));
  // The scene has no light; unlit lets the vertex colours reach the screen unshaded.
  white->unlit = true;
  AddShape(PrimitiveType::Box, {0, 0, 0}, white)->sharedMesh = mesh;
  Image image = Frame();
  // The red triangle is the upper left half, the green one the lower right.
  ExpectColorNear(image.At(SIZE / 2 - 20, SIZE / 2 + 10), Color(1, 0, 0));
  // With SIZE 96 this is pixel (68, 38). Rows count up from the bottom, so it lies right of and
  // below the centre, as (28, 58) above lies left of and over it.
  ExpectColorNear(image.At(SIZE / 2 + 20, SIZE / 2 - 10), Color(0, 1, 0));
  white->color = Color(0.5f, 0.5f, 1);  // the material's colour multiplies the vertices'
  image = Frame();
  // Channel by channel, (1, 0, 0) times (0.5, 0.5, 1) is (0.5, 0, 0): the material's full blue
  // cannot show where the vertices have none.
  ExpectColorNear(image.At(SIZE / 2 - 20, SIZE / 2 + 10), Color(0.5f, 0, 0));
}
