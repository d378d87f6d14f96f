/*
 * Checks particle systems from emission to drawing: bursts, steady rates, gravity, emission that
 * follows the camera, meshes turned along their flight, and the rest while nothing draws. The
 * tests set a system's fields, move time with Advance, and read the result as live counts, pixels
 * and draw calls, or as the matrices from CollectParts. In those matrices column 3 is the position
 * and columns 0 to 2 are the axes scaled by size. A burst comes out as its object is switched on,
 * so its fields must be filled in before that.
 */
#include "platform/render/particle_system.h"

#include "platform/render/render_settings.h"
#include "render_fixture.h"

namespace {
// The object stays inactive until the fields are set, since activation emits the burst with the
// values they hold then. With no speed and equal start and end size and colour, the particles look
// the same until they die at half a second, so one pixel is enough to check them.
ParticleSystem* AddBurst(Engine& engine, Vector3 at, Material* material, int count) {
  SceneObject* o = SceneObject::Create(engine, "Sparks");
  o->GetTransform().SetPosition(at);
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->sharedMaterial = material;
  p->maxParticles = 32;
  p->burst = count;
  p->lifetime = {0.5f, 0.5f};
  p->speed = {0, 0};
  p->startSize = p->endSize = 0.6f;
  p->endColor = p->startColor;
  o->SetActive(true);
  return p;
}
}  // namespace

TEST_F(RenderTest, ParticleBurstsDrawInOneCallPerMaterialAndEndWithTheirLife) {
  RenderSettings::Of(engine->Get()).shadows = false;
  AddCamera({0, 0, -5}, Color(0, 0, 0))->GetTransform().SetForward({0, 0, 1});
  Material* red = NewMaterial(Color(1, 0, 0));
  red->unlit = true;
  ParticleSystem* left = AddBurst(engine->Get(), {-1, 0, 0}, red, 10);
  ParticleSystem* right = AddBurst(engine->Get(), {1, 0, 0}, red, 50);
  EXPECT_EQ(left->AliveCount(), 10);
  EXPECT_EQ(right->AliveCount(), 32) << "no more than the pool holds";
  const Vector3 leftPx = Camera::Main(engine->Get())->WorldToScreenPoint({-1, 0, 0});
  const Image image = Frame();
  ExpectColorNear(image.At(int(leftPx.x), int(leftPx.y)), Color(1, 0, 0));
  // The pool cuts the second burst from 50 to 32, and 10 + 32 = 42. Both systems point at the same
  // material, which lets them share the call.
  EXPECT_EQ(renderer->DrawCalls(), 1) << "42 particles of one material";

  // Just past the lifetime of 0.5 s, so the whole burst has died.
  engine->Advance(0.6f);
  EXPECT_EQ(left->AliveCount(), 0);
  ExpectColorNear(Frame().At(int(leftPx.x), int(leftPx.y)), Color(0, 0, 0));
  // Switched on again, the effect replays its burst.
  left->GetSceneObject().SetActive(false);
  // The old burst is already gone, so the ten counted next come from this activation alone.
  left->GetSceneObject().SetActive(true);
  EXPECT_EQ(left->AliveCount(), 10);
}

TEST_F(RenderTest, ParticlesFallWithGravityAndASteadyRateKeepsThemComing) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  SceneObject* o = SceneObject::Create(engine->Get(), "Snow");
  auto* snow = o->AddComponent<ParticleSystem>();
  snow->maxParticles = 200;
  snow->rate = 60;
  snow->lifetime = {1, 1};
  snow->speed = {0, 0};
  snow->gravity = 0.1f;
  engine->Advance(0.5f);
  const int half = snow->AliveCount();
  // 60 a second for half a second gives 30.
  EXPECT_NEAR(half, 30, 2);
  engine->Advance(1.0f);
  // After 1.5 s 90 have been born, and the 30 from the first half second have outlived their one
  // second. The count settles at rate times lifetime, 60, well under the pool of 200.
  EXPECT_NEAR(snow->AliveCount(), 60, 3) << "as many born as die once the first have lived out";
  std::vector<Renderer::Part> parts;
  snow->CollectParts(parts);
  ASSERT_FALSE(parts.empty());
  float lowest = 0;
  for (const Renderer::Part& p : parts) lowest = std::min(lowest, p.localToWorld[3].y);
  // With gravity at about 9.8 and scaled by 0.1, a particle one second old has fallen about 0.5 *
  // 0.98 * 1 = 0.49.
  EXPECT_LT(lowest, -0.3f) << "the oldest have fallen about half a metre";
  EXPECT_GT(lowest, -0.6f);
}

TEST_F(RenderTest, WeatherFollowingTheCameraEmitsAboveAndAheadOfTheViewWhereverItTurns) {
  Camera* camera = AddCamera({10, 1.5f, 0}, Color(0, 0, 0));
  SceneObject* o = SceneObject::Create(engine->Get(), "Rain");
  o->GetTransform().SetLocalPosition({0, 5, 8});  // 5 m up, 8 m ahead of the view
  o->GetTransform().SetLocalEulerAngles({90, 0, 0});  // falling
  auto* rain = o->AddComponent<ParticleSystem>();
  rain->maxParticles = 16;
  rain->rate = 100;
  rain->lifetime = {5, 5};
  rain->speed = {2, 2};
  rain->spread = 0;  // straight down along the emitter's forward
  rain->followCamera = true;
  struct Case {
    Vector3 facing, ahead;
  };
  // The third facing tilts down, yet its particles are expected a level 8 m ahead: the offset
  // turns with the camera's heading and not with its pitch.
  for (const Case& c : {Case{{0, 0, 1}, {0, 0, 8}}, Case{{1, 0, 0}, {8, 0, 0}}, Case{{0, -0.3f, -1}, {0, 0, -8}}}) {
    camera->GetTransform().SetForward(c.facing);
    // Particles live five seconds, longer than the whole loop, so the system is restarted to have
    // front() show one born under the current facing.
    o->SetActive(false);
    o->SetActive(true);
    // At 100 a second this gives about 5 particles, within the pool of 16. At speed 2 they travel
    // at most 0.1 m, which the margin of 0.3 below allows for.
    engine->Advance(0.05f);
    ASSERT_GT(rain->AliveCount(), 0);
    std::vector<Renderer::Part> parts;
    rain->CollectParts(parts);
    ASSERT_FALSE(parts.empty());
    const Vector3 at(parts.front().localToWorld[3]);
    // The camera's height of 1.5 plus the local 5 gives 6.5; x starts from the camera's 10.
    const Vector3 expected = Vector3(10, 6.5f, 0) + c.ahead;
    EXPECT_NEAR(at.x, expected.x, 0.3f) << "facing " << c.facing.x << "," << c.facing.z;
    EXPECT_NEAR(at.z, expected.z, 0.3f) << "facing " << c.facing.x << "," << c.facing.z;
    EXPECT_LT(at.y, expected.y) << "born at the volume, then falling";
    EXPECT_GT(at.y, expected.y - 0.3f);
  }
}

TEST_F(RenderTest, MeshParticlesFaceWhereTheyFlyAndBeatTheirWingsInOneCall) {
  RenderSettings::Of(engine->Get()).shadows = false;
  AddCamera({0, 0, -5}, Color(0, 0, 0))->GetTransform().SetForward({0, 0, 1});
  Mesh wing(BuildPrimitive(PrimitiveType::Box));
  Material* paint = NewMaterial(Color(1, 0.8f, 0.2f));
  // Without spread each particle flies along the object's forward, so the heading given here is
  // also the one its mesh must face.
  auto flock = [&](const char* name, Vector3 heading, float flap) {
    SceneObject* o = SceneObject::Create(engine->Get(), name);
    o->GetTransform().SetForward(heading);
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->sharedMaterial = paint;
    p->sharedMesh = &wing;
    p->maxParticles = 8;
    p->burst = 8;
    p->lifetime = {4, 4};
    p->speed = {1, 1};
    p->spread = 0;
    p->startSize = p->endSize = 0.5f;
    p->flap = flap;
    o->SetActive(true);
    return p;
  };
  ParticleSystem* still = flock("Still", {1, 0, 0}, 0);
  ParticleSystem* beating = flock("Beating", {0, 0, -1}, 3);
  Frame();
  EXPECT_EQ(renderer->DrawCalls(), 1) << "16 mesh particles of one material and mesh";

  struct Case {
    ParticleSystem* system;
    Vector3 heading;
  };
  for (const Case& c : {Case{still, {1, 0, 0}}, Case{beating, {0, 0, -1}}}) {
    std::vector<Renderer::Part> parts;
    c.system->CollectParts(parts);
    ASSERT_EQ(parts.size(), 8u);
    for (const Renderer::Part& p : parts) {
      EXPECT_EQ(p.mesh, &wing);
      // Column 2 is the mesh's forward axis, scaled by the particle's size, hence normalized
      // before it is compared.
      EXPECT_GT(glm::dot(Math::Normalized(Vector3(p.localToWorld[2])), c.heading), 0.999f) << "its front leads";
      // Beating leaves the height alone: column 1 keeps the start size of 0.5 in both flocks.
      EXPECT_NEAR(glm::length(Vector3(p.localToWorld[1])), 0.5f, 1e-4f);
    }
  }
  // The span of a still one stays its size; a beating one folds and opens within a beat.
  float narrowest = 1, widest = 0;
  // Twelve steps of 1/36 s make a third of a second, one whole beat at a flap of 3, so both the
  // folded and the open span are sampled.
  for (int step = 0; step < 12; ++step) {
    engine->Advance(1.0f / 36);
    std::vector<Renderer::Part> parts;
    still->CollectParts(parts);
    EXPECT_NEAR(glm::length(Vector3(parts.front().localToWorld[0])), 0.5f, 1e-4f);
    // Emptied before it is used again, so that front() below belongs to the beating flock and not
    // to the still one.
    parts.clear();
    beating->CollectParts(parts);
    const float span = glm::length(Vector3(parts.front().localToWorld[0]));
    narrowest = std::min(narrowest, span), widest = std::max(widest, span);
  }
  EXPECT_LT(narrowest, 0.2f);
  EXPECT_GT(widest, 0.4f);
  EXPECT_LE(widest, 0.5f + 1e-4f);
}

TEST_F(RenderTest, ParticlesRestWhileNothingCanDrawThem) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  auto makeSystems = [&] {
    ParticleSystem* burst = AddBurst(engine->Get(), {0, 0, 0}, NewMaterial(Color(1, 0, 0)), 10);
    SceneObject* o = SceneObject::Create(engine->Get(), "Snow");
    auto* steady = o->AddComponent<ParticleSystem>();
    steady->maxParticles = 100;
    steady->rate = 50;
    steady->lifetime = {10, 10};
    return std::pair{burst, steady};
  };
  // A headless run without pictures has no renderer at all.
  renderer.reset();
  const auto [unseenBurst, unseenSteady] = makeSystems();
  engine->Advance(1);
  EXPECT_EQ(unseenBurst->AliveCount(), 0);
  EXPECT_EQ(unseenSteady->AliveCount(), 0);

  renderer = SceneRenderer::CreateHeadless(engine->Get());
  ASSERT_NE(renderer, nullptr);
  const auto [burst, steady] = makeSystems();
  EXPECT_EQ(burst->AliveCount(), 10);
  engine->Advance(1);
  EXPECT_NEAR(steady->AliveCount(), 50, 2);
  // 50 a second for the one second since the renderer appeared. Had the unseen second counted too,
  // there would be about 100, which the pool could hold.
  EXPECT_NEAR(unseenSteady->AliveCount(), 50, 2) << "a system starts once something draws";
}
