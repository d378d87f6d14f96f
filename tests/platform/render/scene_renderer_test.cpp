/*
 * Builds small scenes, draws them without a window and compares single pixels with colours worked
 * out beforehand. In the fixture tests a camera, lights and shapes are placed first; then Frame()
 * draws the scene as it stands and returns an Image, so a change to a material, light or setting
 * shows in the next Frame(). Image rows count upward from the bottom, as WorldToScreenPoint does,
 * so projected points serve as pixel positions directly. One test draws nothing and looks at how
 * broken picture files load.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/instantiate.h"
#include "platform/engine.h"
#include "platform/render/color_space.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen_capture.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

TEST_F(RenderTest, EmptySceneShowsTheCameraBackground) {
  const Color sky = Color::FromBytes(40, 120, 200);
  AddCamera({0, 0, -5}, sky);
  const Image image = Frame();
  ASSERT_EQ(image.width, SIZE);
  ASSERT_EQ(image.height, SIZE);
  for (auto [x, y] : {std::pair{0, 0}, {SIZE - 1, SIZE - 1}, {SIZE / 2, SIZE / 2}, {3, SIZE - 4}}) ExpectColorNear(image.At(x, y), sky);
}

TEST_F(RenderTest, BoxSideFacingTheLightIsBrighter) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  AddDirectionalLight({-1, 0, 0}, Color(1, 1, 1));  // shines from +X toward -X
  MeshRenderer* box = AddShape(PrimitiveType::Box, {0, 0, 0}, NewMaterial(Color(0.8f, 0.8f, 0.8f)));
  box->GetTransform().SetEulerAngles({0, 45, 0});  // two faces toward the camera: -X side on the left
  const Image image = Frame();
  const Color left = image.At(SIZE / 2 - 6, SIZE / 2);
  const Color right = image.At(SIZE / 2 + 6, SIZE / 2);
  EXPECT_GT(Brightness(right), Brightness(left) + 0.5f) << "the +X face is lit, the -X face only by ambient light";
  EXPECT_GT(Brightness(left), 0.1f) << "the unlit face is still drawn";
}

TEST_F(RenderTest, DirectionalLightColourTintsTheSurface) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  Light* sun = AddDirectionalLight({0, 0, 1}, Color(1, 1, 1));
  RenderSettings::Of(engine->Get()).ambientLight = Color(0, 0, 0);
  AddShape(PrimitiveType::Box, {0, 0, 0}, NewMaterial(Color(1, 1, 1)));
  const struct {
    Color light;
    Color expected;
  } cases[] = {{{1, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0.5f, 1, 0.25f}, {0.5f, 1, 0.25f}}};
  // The surface is white and faces the light, so the lamp's own colour is expected back. That
  // holds for 0.5 only if the light's colour is taken as sRGB too: used as a linear amount, 0.5
  // would leave the screen curve as about 0.735.
  for (const auto& c : cases) {
    sun->color = c.light;
    ExpectColorNear(Frame().At(SIZE / 2, SIZE / 2), c.expected);
  }
}

TEST_F(RenderTest, LightAddsUpInLinearLightAndReachesTheScreenThroughTheSrgbCurve) {
  // The curve itself, at points of the sRGB standard: the knee and the middle grey.
  EXPECT_NEAR(ColorSpace::ToScreen(0.5f), 0.7354f, 1e-4f);
  EXPECT_NEAR(ColorSpace::ToLinear(0.7354f), 0.5f, 1e-4f);
  // The knee is where the straight and the curved part meet: 0.04045 / 12.92 = 0.0031308. It is
  // checked in both directions, since the two functions have to undo each other there as well.
  EXPECT_NEAR(ColorSpace::ToLinear(0.04045f), 0.0031308f, 1e-6f);
  EXPECT_NEAR(ColorSpace::ToScreen(0.0031308f), 0.04045f, 1e-5f);
  EXPECT_NEAR(ColorSpace::ToLinear(0.02f), 0.02f / 12.92f, 1e-7f) << "the straight part near black";

  AddCamera({0, 0, -5}, Color(0, 0, 0));
  Light* sun = AddDirectionalLight({0, 0, 1}, Color(1, 1, 1));  // straight onto the face the camera sees
  RenderSettings::Of(engine->Get()).ambientLight = Color(0, 0, 0);
  Material* material = NewMaterial(Color(1, 1, 1));
  AddShape(PrimitiveType::Box, {0, 0, 0}, material);
  // A square and its root would give 0.71 and 0.45 for the first two.
  const struct {
    float grey, intensity;
  } cases[] = {{1, 0.5f}, {1, 0.2f}, {0.6f, 0.1f}, {0.5f, 1.6f}, {0.03f, 1}};
  for (const auto& c : cases) {
    material->color = Color(c.grey, c.grey, c.grey);
    sun->intensity = c.intensity;
    // For grey 0.5 at intensity 1.6 the linear value is 0.214, times 1.6 gives 0.342, and the
    // curve brings that to about 0.62. Multiplying the screen values instead would give 0.8.
    const float expected = ColorSpace::ToScreen(ColorSpace::ToLinear(c.grey) * c.intensity);
    EXPECT_NEAR(Frame().At(SIZE / 2, SIZE / 2).g, expected, 0.01f) << "grey " << c.grey << " lit at " << c.intensity;
  }
  // A picture's texels are authored in sRGB too.
  Texture grey(1, 1, {128, 128, 128, 255});
  // The last case left the material at 0.03; back at white it no longer darkens the texel, and the
  // expected value rests on the texture alone: 128 / 255 is 0.216 in linear light, half of that
  // 0.108, on screen about 0.36.
  material->color = Color(1, 1, 1);
  material->mainTexture = &grey;
  sun->intensity = 0.5f;
  EXPECT_NEAR(Frame().At(SIZE / 2, SIZE / 2).g, ColorSpace::ToScreen(ColorSpace::ToLinear(128 / 255.0f) * 0.5f), 0.01f);
}

TEST_F(RenderTest, PointAndSpotLightsLightOnlyWhatTheyReach) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  RenderSettings::Of(engine->Get()).ambientLight = Color(0, 0, 0);
  AddShape(PrimitiveType::Box, {0, 0, 0}, NewMaterial(Color(1, 1, 1)), {4, 4, 0.2f});
  SceneObject* lamp = SceneObject::Create(engine->Get(), "Lamp");
  auto* light = lamp->AddComponent<Light>();
  light->range = 3;
  // Both kinds go through the same checks. The lamp stands one unit in front of the wall's middle
  // plane and one to the left, so the left sample is the close one. The forward direction aims the
  // spot at the wall and means nothing to a point light.
  for (LightType type : {LightType::Point, LightType::Spot}) {
    light->type = type;
    lamp->GetTransform().SetPosition({-1, 0, -1});
    lamp->GetTransform().SetForward({0, 0, 1});
    const Image image = Frame();
    const Color near = image.At(SIZE / 2 - 15, SIZE / 2);
    const Color far = image.At(SIZE / 2 + 25, SIZE / 2);
    EXPECT_GT(Brightness(near), 0.5f) << int(type);
    EXPECT_LT(Brightness(far), 0.05f) << int(type);
  }
}

TEST_F(RenderTest, FogThickensTowardTheFarPlane) {
  Camera* camera = AddCamera({0, 2, 0}, Color(0, 0, 0));
  camera->GetTransform().SetEulerAngles({10, 0, 0});
  camera->farClipPlane = 100;
  RenderSettings& settings = RenderSettings::Of(engine->Get());
  settings.fog = true;
  settings.fogColor = Color(0.2f, 0.4f, 1.0f);
  settings.fogStartDistance = 2;
  settings.fogEndDistance = 40;
  // White ambient light and no lamp: the ground shows the material's own colour, and whatever
  // differs from it is fog. The last check leans on this.
  settings.ambientLight = Color(1, 1, 1);
  AddShape(PrimitiveType::Plane, {0, 0, 50}, NewMaterial(Color(1, 0.5f, 0)), {10, 1, 10});
  // On a straight ramp from 2 to 40, the near point, about 4.5 units from the camera, is (4.5 - 2)
  // / 38 = 7 percent fogged, and the far one about (36 - 2) / 38 = 90 percent. Red then falls from
  // 1 to roughly 1 - 0.9 * 0.8 = 0.28 there.
  const Vector3 nearPx = camera->WorldToScreenPoint({0, 0, 4});
  const Vector3 farPx = camera->WorldToScreenPoint({0, 0, 36});
  const Image image = Frame();
  const Color nearGround = image.At(int(nearPx.x), int(nearPx.y));
  const Color farGround = image.At(int(farPx.x), int(farPx.y));
  EXPECT_GT(nearGround.r, 0.85f) << "little fog a few units away";
  EXPECT_LT(farGround.r, 0.4f) << "nearly all fog close to the fog's end";
  EXPECT_GT(farGround.b, 0.8f);
  settings.fog = false;
  ExpectColorNear(Frame().At(int(farPx.x), int(farPx.y)), Color(1, 0.5f, 0));
}

TEST_F(RenderTest, SwitchedOffRendererIsNotDrawn) {
  const Color sky(0.1f, 0.2f, 0.3f);
  AddCamera({0, 0, -5}, sky);
  AddDirectionalLight({0, 0, 1}, Color(1, 1, 1));
  MeshRenderer* box = AddShape(PrimitiveType::Box, {0, 0, 0}, NewMaterial(Color(1, 1, 0)));
  EXPECT_GT(Brightness(Frame().At(SIZE / 2, SIZE / 2)), 1.5f);
  box->SetEnabled(false);
  ExpectColorNear(Frame().At(SIZE / 2, SIZE / 2), sky);
  // Switched on again before the object is made inactive: otherwise the second sky pixel could
  // still come from the disabled component.
  box->SetEnabled(true);
  box->GetSceneObject().SetActive(false);
  ExpectColorNear(Frame().At(SIZE / 2, SIZE / 2), sky);
}

TEST_F(RenderTest, SwappingTheSharedMaterialRecoloursTheWholeCharacter) {
  AddCamera({0, 1, -4}, Color(0, 0, 0))->GetTransform().SetEulerAngles({0, 0, 0});
  AddDirectionalLight({0, 0, 1}, Color(1, 1, 1));
  SceneObject* prototype = engine->Get().GetResources().LoadTemplate("Character");
  ASSERT_NE(prototype, nullptr);
  SceneObject* character = Instantiate(*prototype);
  auto* body = character->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  Camera* camera = Camera::Main(engine->Get());
  // A bone's position is a joint, so the samples are moved into the part: 0.12 above the head
  // bone, 0.45 below the leg bone. They are taken before the head is moved, because the last check
  // returns to its old place.
  const Vector3 head = character->GetTransform().Find("Hips/Spine/Head")->Position() + Vector3(0, 0.12f, 0);
  const Vector3 leg = character->GetTransform().Find("Hips/LegL")->Position() + Vector3(0, -0.45f, 0);
  const Vector3 headPx = camera->WorldToScreenPoint(head), legPx = camera->WorldToScreenPoint(leg);

  Image image = Frame();
  for (Vector3 p : {headPx, legPx}) {
    const Color c = image.At(int(p.x), int(p.y));
    EXPECT_GT(c.r, c.g + 0.3f) << "the enemy material is red";
  }
  // One assignment is enough for head and leg alike, since a single skinned renderer draws both.
  // It swaps this renderer's pointer and leaves the enemy material itself unchanged.
  body->sharedMaterial = engine->Get().GetResources().LoadAsset<Material>("Dead");
  image = Frame();
  for (Vector3 p : {headPx, legPx}) {
    const Color c = image.At(int(p.x), int(p.y));
    EXPECT_NEAR(c.r, c.g, 0.05f) << "every part takes the grey death material";
  }
  // Parts follow their bones: a head moved aside leaves its old place empty.
  character->GetTransform().Find("Hips/Spine/Head")->Translate({1.5f, 0, 0});
  ExpectColorNear(Frame().At(int(headPx.x), int(headPx.y)), Color(0, 0, 0));
}

TEST_F(RenderTest, CameraRendersIntoATextureShownOnScreen) {
  const Color screenSky(0.1f, 0.1f, 0.1f), textureSky(0.9f, 0.9f, 0.2f);
  AddCamera({0, 0, -5}, screenSky);
  RenderTexture* asset = engine->Get().GetResources().LoadAsset<RenderTexture>("PreviewTarget");
  ASSERT_NE(asset, nullptr);
  RenderTexture& target = *asset;
  // The second camera and its box stand 100 units to the side, out of the main camera's view, so
  // the two pictures cannot mix.
  Camera* preview = AddCamera({100, 0, -3}, textureSky);
  preview->isMain = false;
  preview->GetTransform().SetForward({0, 0, 1});
  preview->SetTargetTexture(&target);
  EXPECT_EQ(preview->PixelSize(), Vector2(32, 32));
  Material* blue = NewMaterial(Color(0, 0, 1));
  blue->unlit = true;
  AddShape(PrimitiveType::Box, {100, 0, 0}, blue);

  Image screen = Frame();
  ExpectColorNear(screen.At(SIZE / 2, SIZE / 2), screenSky);  // the main camera does not see the preview rig
  const Image picture = renderer->ReadTexture(target);
  ASSERT_EQ(picture.width, 32);
  ExpectColorNear(picture.At(16, 16), Color(0, 0, 1));
  ExpectColorNear(picture.At(1, 1), textureSky);

  // The texture drawn as a screen quad (as a raw image widget does).
  renderer->DrawScreenQuad({0, 0}, {float(SIZE), float(SIZE)}, asset, Color(1, 1, 1));
  screen = Frame();
  ExpectColorNear(screen.At(SIZE / 2, SIZE / 2), Color(0, 0, 1));
  ExpectColorNear(screen.At(2, 2), textureSky);
  ExpectColorNear(Frame().At(2, 2), screenSky);  // queued quads last one frame
}

TEST_F(RenderTest, PictureMaterialLoadsFromContentTheRightWayUp) {
  AddCamera({0, 0, -1.2f}, Color(0, 0, 0))->GetTransform().SetForward({0, 0, 1});
  Material* material = engine->Get().GetResources().LoadAsset<Material>("TwoRows");
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->mainTexture, nullptr);
  EXPECT_EQ(material->mainTexture->Width(), 2);
  EXPECT_FALSE(material->mainTexture->Decoded()) << "loading reads the file's header only";
  AddShape(PrimitiveType::Quad, {0, 0, 0}, material);
  const Image image = Frame();
  EXPECT_TRUE(material->mainTexture->Decoded()) << "drawn, so decoded";
  // The file's top row is red: it shows at the top of the quad.
  const Color top = image.At(SIZE / 2, SIZE / 2 + 20);
  const Color bottom = image.At(SIZE / 2, SIZE / 2 - 20);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.b, 0.1f);
  EXPECT_GT(bottom.b, 0.9f);
  EXPECT_LT(bottom.r, 0.1f);
}

TEST(PictureFile, APictureWhoseDataIsBrokenLoadsByItsHeaderAndShowsTransparent) {
  const auto content = std::filesystem::path(::testing::TempDir()) / "railshot_broken_picture";
  std::filesystem::remove_all(content);
  std::filesystem::create_directories(content / "pictures");
  std::string png;
  {
    std::ifstream in(TestEngine::Fixtures() / "render" / "pictures" / "two_rows.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The next step overwrites bytes 41 to 58, so the file must be longer than that. A fixture that
  // could not be opened gives an empty string and stops here, before replace() would throw for a
  // position past the end.
  ASSERT_GT(png.size(), 60u);
  // Byte 41 follows from the PNG layout: 8 bytes of signature, 25 of header chunk, then 8 for the
  // next chunk's length and type. As many bytes go in as come out, so the chunk lengths still
  // hold.
  png.replace(41, 18, std::string(18, '\x5a'));  // the compressed pixels, after the header chunk
  std::ofstream(content / "pictures" / "smudged.png", std::ios::binary) << png;
  std::ofstream(content / "pictures" / "not_a_picture.png") << "plain text";

  TestEngine engine(content);
  EXPECT_EQ(engine.Get().GetResources().LoadAsset<Texture>("not_a_picture"), nullptr);
  EXPECT_FALSE(engine.Log().Matching("not_a_picture.png: not a readable PNG picture").empty());
  const Texture* smudged = engine.Get().GetResources().LoadAsset<Texture>("smudged");
  ASSERT_NE(smudged, nullptr);
  EXPECT_EQ(smudged->Width(), 2);
  EXPECT_EQ(smudged->Height(), 2);
  // Pixels() has to be called before the log is searched, since decoding waits until the pixels
  // are needed. The failure leaves 2 * 2 * 4 = 16 zero bytes, and zero alpha makes them
  // transparent.
  EXPECT_EQ(smudged->Pixels(), std::vector<std::uint8_t>(2 * 2 * 4, 0));
  EXPECT_FALSE(engine.Log().Matching("smudged.png: the picture cannot be decoded").empty());
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsPng) {
  const Color sky = Color::FromBytes(200, 30, 90);
  AddCamera({0, 0, -5}, sky);
  Frame();
  const auto file = std::filesystem::path(::testing::TempDir()) / "railshot_capture" / "shot.png";
  // A file from an earlier run would hide a capture that wrote nothing. A missing file is no error
  // for remove().
  std::filesystem::remove(file);
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot(engine->Get(), file));
  // Read back through the content loader of pictures.
  Resources folder(file.parent_path());
  const Texture* shot = folder.LoadAsset<Texture>("shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), SIZE);
  EXPECT_EQ(shot->Height(), SIZE);
  EXPECT_EQ(shot->Pixels()[0], 200);
  EXPECT_EQ(shot->Pixels()[1], 30);
  EXPECT_EQ(shot->Pixels()[2], 90);
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot(engine->Get(), "/proc/no/such/dir/shot.png"));
}

TEST_F(RenderTest, CrowdOfCharactersDrawsInAFewDozenCalls) {
  AddCamera({0, 8, -20}, Color(0.5f, 0.7f, 0.9f));
  AddDirectionalLight({0.3f, -1, 0.5f}, Color(1, 1, 1));
  SceneObject* prototype = engine->Get().GetResources().LoadTemplate("Character");
  ASSERT_NE(prototype, nullptr);
  Material* skins[] = {engine->Get().GetResources().LoadAsset<Material>("Enemy"), engine->Get().GetResources().LoadAsset<Material>("Skin"),
                       engine->Get().GetResources().LoadAsset<Material>("Dead")};
  for (int i = 0; i < 100; ++i) {
    SceneObject* c = Instantiate(*prototype);
    c->GetTransform().SetPosition({float(i % 10) * 1.5f - 7, 0, float(i / 10) * 1.5f});
    // Neighbours get different materials, so characters made one after another do not share one;
    // grouping must not depend on the order they were made in.
    c->GetComponent<SkinnedMeshRenderer>()->sharedMaterial = skins[i % 3];
  }
  AddShape(PrimitiveType::Plane, {0, 0, 5}, NewMaterial(Color(0.4f, 0.6f, 0.3f)), {3, 1, 3});
  Frame();
  // One call for each part would come to 700, and one more for the ground. Staying within 24 takes
  // drawing like parts together; the lower bound keeps an empty frame from passing.
  EXPECT_LE(renderer->DrawCalls(), 24) << "700 parts of 3 materials and a ground";
  EXPECT_GT(renderer->DrawCalls(), 0);
}

TEST_F(RenderTest, FixtureLevelReadsAsAStreetScene) {
  engine->Get().SetScreenSize(270, 480);
  engine->Get().GetSceneManager().LoadScene("scenes/Street");
  engine->Step();
  const Image image = Frame();
  const Color sky = Color::FromBytes(0x7F, 0xC4, 0xE8);
  ExpectColorNear(image.At(135, 470), sky);
  const Color ground = image.At(6, 200);
  EXPECT_GT(ground.g, ground.b) << "green ground beside the road";
  const auto file = std::filesystem::path(::testing::TempDir()) / "railshot_street.png";
  EXPECT_TRUE(image.WritePng(file));
  std::cout << "fixture level frame: " << file.string() << "\n";
}

TEST_F(RenderTest, SunShadowDarkensTheGroundUnderABoxUntilShadowsAreOff) {
  Camera* camera = AddCamera({0, 6, -6}, Color(0, 0, 0));
  camera->GetTransform().LookAt({0, 0, 0});
  AddDirectionalLight({0, -1, 0.001f}, Color(1, 1, 1));  // straight down
  AddShape(PrimitiveType::Plane, {0, 0, 0}, NewMaterial(Color(0.8f, 0.8f, 0.8f)));
  // The camera has to see the ground under the slab: its line of sight to (2, 0, 0) passes height
  // 1.5 at z = -1.5, in front of a slab that reaches from z = -1 to 1.
  AddShape(PrimitiveType::Box, {2, 1.5f, 0}, NewMaterial(Color(0.8f, 0.8f, 0.8f)), {2, 0.2f, 2});
  // The ground right under the floating slab, and ground as far off that nothing covers.
  const Vector3 under = camera->WorldToScreenPoint({2, 0, 0}), open = camera->WorldToScreenPoint({-2, 0, 0});
  RenderSettings::Of(engine->Get()).shadowStrength = 0.7f;
  Image image = Frame();
  const float shade = Brightness(image.At(int(under.x), int(under.y)));
  const float sun = Brightness(image.At(int(open.x), int(open.y)));
  EXPECT_LT(shade, sun * 0.8f) << "the slab's shadow";
  RenderSettings::Of(engine->Get()).shadows = false;
  image = Frame();
  EXPECT_NEAR(Brightness(image.At(int(under.x), int(under.y))), sun, 0.03f);
}

TEST_F(RenderTest, ShapesOutsideTheViewCostNoDrawing) {
  RenderSettings::Of(engine->Get()).shadows = false;
  AddCamera({0, 0, -5}, Color(0, 0, 0))->GetTransform().SetForward({0, 0, 1});
  MeshRenderer* box = AddShape(PrimitiveType::Box, {0, 0, 0}, NewMaterial(Color(1, 1, 1)));
  Frame();
  EXPECT_EQ(renderer->DrawCalls(), 1);
  EXPECT_EQ(renderer->Triangles(), 12);
  // Behind the camera, far to the side, and beyond the far plane. The count falls from 1 to 0, so
  // it is per frame and does not add up.
  for (Vector3 away : {Vector3(0, 0, -10), Vector3(40, 0, 0), Vector3(0, 0, 2000)}) {
    box->GetTransform().SetPosition(away);
    Frame();
    EXPECT_EQ(renderer->DrawCalls(), 0) << away.x << "," << away.z;
  }
  // A big shape whose middle is out of view but whose edge reaches into it is drawn.
  box->GetTransform().SetPosition({6, 0, 0});
  // Stretched to eight units around x = 6, the box reaches from 2 to 10. Judging by its middle
  // alone would drop it.
  box->GetTransform().SetLocalScale({8, 1, 1});
  Frame();
  EXPECT_EQ(renderer->DrawCalls(), 1);
}

TEST_F(RenderTest, MultisampledScreenSmoothsEdges) {
  AddCamera({0, 0, -5}, Color(0, 0, 0))->GetTransform().SetForward({0, 0, 1});
  Material* white = NewMaterial(Color(1, 1, 1));
  white->unlit = true;
  AddShape(PrimitiveType::Box, {0, 0, 0}, white)->GetTransform().SetEulerAngles({0, 0, 30});
  // White on black: a red value strictly between 0.1 and 0.9 can only be an edge pixel mixed from
  // both.
  auto partlyCovered = [](const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (const float r = image.At(x, y).r; r > 0.1f && r < 0.9f) ++count;
    return count;
  };
  EXPECT_EQ(partlyCovered(Frame()), 0) << "one sample a pixel: every pixel in or out";
  // The old renderer is given up before the new one is made; plain assignment would build the
  // second while the first still lives. The engine stays, so the camera and the box are still
  // there.
  renderer.reset();
  renderer = SceneRenderer::CreateHeadless(engine->Get(), 4);
  ASSERT_NE(renderer, nullptr);
  EXPECT_GT(partlyCovered(Frame()), 20) << "the slanted edges blend";
}

// A scene drawn at a share of the screen's resolution: its edges soften, while what is drawn over it
// stays at the screen's pixels, and screen positions (where a tap lands) stay where they were.
TEST_F(RenderTest, SceneDrawnSmallerKeepsTheScreenSharpAndItsPositions) {
  Camera* camera = AddCamera({0, 0, -5}, Color(0, 0, 0));
  camera->GetTransform().SetForward({0, 0, 1});
  Material* white = NewMaterial(Color(1, 1, 1));
  white->unlit = true;
  AddShape(PrimitiveType::Box, {0, 0, 0}, white)->GetTransform().SetEulerAngles({0, 0, 30});
  const float line = 70;  // a line one screen pixel wide, over the scene
  // The smaller the scale, the more screen pixels one scene pixel is spread over, so the least
  // number of soft pixels rises. The upper bounds rule out a blur far beyond the edges, and the
  // last case shows that full sharpness comes back.
  const struct {
    float scale;
    int fewestSoft, mostSoft;  // pixels partly covered by the box's slanted edges
  } cases[] = {{1, 0, 0}, {0.5f, 20, 1000}, {0.25f, 40, 2000}, {1, 0, 0}};  // and back
  for (const auto& c : cases) {
    renderer->SetSceneScale(c.scale);
    // Queued anew in every round because a quad is used up by one frame. With no texture it is
    // plain green, and its red of 0 keeps it out of the count of soft pixels.
    renderer->DrawScreenQuad({line, 0}, {line + 1, float(SIZE)}, nullptr, Color(0, 1, 0));
    const Image image = Frame();
    ASSERT_EQ(image.width, SIZE) << "the screen keeps its size";
    int soft = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (const float r = image.At(x, y).r; r > 0.1f && r < 0.9f) ++soft;
    EXPECT_GE(soft, c.fewestSoft) << c.scale;
    EXPECT_LE(soft, c.mostSoft) << c.scale;
    for (int y : {5, SIZE / 2, SIZE - 5}) {
      EXPECT_GT(image.At(int(line), y).g, 0.95f) << "the line over the scene is whole at " << c.scale;
      EXPECT_LT(image.At(int(line) + 1, y).g, 0.1f) << "and one pixel wide at " << c.scale;
    }
    // The box is where the camera's projection says, whatever the scale: inside and just outside.
    const Vector3 middle = camera->WorldToScreenPoint(Vector3(0)), above = camera->WorldToScreenPoint(Vector3(0, 1, 0));
    EXPECT_GT(image.At(int(middle.x), int(middle.y)).r, 0.9f) << c.scale;
    // Turned by 30 degrees, a unit box reaches 0.5 / cos 30 = 0.58 above its middle, so the point
    // one unit up lies outside it.
    EXPECT_LT(image.At(int(above.x), int(above.y)).r, 0.1f) << c.scale;
  }
}
