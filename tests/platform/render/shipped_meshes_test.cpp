// The shipped props and character parts, drawn side by side: each one loads and shows up where it
// stands. The picture is written for a person to look at.
#include <filesystem>

#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/render/render_settings.h"
#include "render_fixture.h"

namespace {
// Each with a height at which it is solid in the middle.
const struct {
  const char* name;
  float solidAt;
} PROPS[] = {{"Pine", 0.3f},     {"PineSnowy", 0.3f}, {"TreeRound", 0.3f}, {"Bush", 0.2f},      {"Rock", 0.2f},     {"RockSmall", 0.1f},
             {"Fence", 0.35f},   {"House", 1.0f},     {"Barrel", 0.5f},    {"Snowdrift", 0.1f}, {"IceBlock", 0.4f}, {"IcePatch", 0.01f},
             {"SpikeTrap", 0.2f}};
}

TEST_F(RenderTest, ShippedPropsLoadAndStandWherePlaced) {
  renderer.reset();
  engine.reset();
  engine = std::make_unique<TestEngine>();  // the shipped content
  engine->Get().SetScreenSize(960, 480);
  renderer = SceneRenderer::CreateHeadless(engine->Get());
  ASSERT_NE(renderer, nullptr);
  const Color sky(0.5f, 0.75f, 0.95f);
  Camera* camera = AddCamera({0, 9, -16}, sky);
  camera->GetTransform().LookAt({0, 0.8f, 0});
  AddDirectionalLight({0.4f, -1, 0.6f}, Color(1, 0.97f, 0.9f));
  std::vector<Vector3> places;
  for (std::size_t i = 0; i < std::size(PROPS); ++i) {
    SceneObject* prototype = engine->Get().GetResources().LoadTemplate(PROPS[i].name);
    ASSERT_NE(prototype, nullptr) << PROPS[i].name;
    SceneObject* prop = Instantiate(*prototype);
    const Vector3 at(float(i % 6) * 4.2f - 10.5f, 0, float(i / 6) * 6.0f - 1.5f);
    prop->GetTransform().SetPosition(at);
    places.push_back(at + Vector3(0, PROPS[i].solidAt, 0));
  }
  const Image image = Frame();
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Vector3 p = camera->WorldToScreenPoint(places[i]);
    const Color c = image.At(int(p.x), int(p.y));
    EXPECT_GT(std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b), 0.1f) << PROPS[i].name << " is not drawn";
  }
  const auto file = std::filesystem::path(::testing::TempDir()) / "railshot_props.png";
  EXPECT_TRUE(image.WritePng(file));
  std::cout << "props: " << file.string() << "\n";
}
