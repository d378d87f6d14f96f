#include "platform/render/particle_system.h"

#include "platform/render/render_settings.h"
#include "render_fixture.h"

namespace {
ParticleSystem* AddBurst(Vector3 at, Material* material, int count) {
  SceneObject* o = SceneObject::Create("Sparks");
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
  RenderSettings::Current().shadows = false;
  AddCamera({0, 0, -5}, Color(0, 0, 0))->GetTransform().SetForward({0, 0, 1});
  Material* red = NewMaterial(Color(1, 0, 0));
  red->unlit = true;
  ParticleSystem* left = AddBurst({-1, 0, 0}, red, 10);
  ParticleSystem* right = AddBurst({1, 0, 0}, red, 50);
  EXPECT_EQ(left->AliveCount(), 10);
  EXPECT_EQ(right->AliveCount(), 32) << "no more than the pool holds";
  const Vector3 leftPx = Camera::Main()->WorldToScreenPoint({-1, 0, 0});
  const Image image = Frame();
  ExpectColorNear(image.At(int(leftPx.x), int(leftPx.y)), Color(1, 0, 0));
  EXPECT_EQ(renderer->DrawCalls(), 1) << "42 particles of one material";

  engine->Advance(0.6f);
  EXPECT_EQ(left->AliveCount(), 0);
  ExpectColorNear(Frame().At(int(leftPx.x), int(leftPx.y)), Color(0, 0, 0));
  // Switched on again, the effect replays its burst.
  left->GetSceneObject().SetActive(false);
  left->GetSceneObject().SetActive(true);
  EXPECT_EQ(left->AliveCount(), 10);
}

TEST_F(RenderTest, ParticlesFallWithGravityAndASteadyRateKeepsThemComing) {
  AddCamera({0, 0, -5}, Color(0, 0, 0));
  SceneObject* o = SceneObject::Create("Snow");
  auto* snow = o->AddComponent<ParticleSystem>();
  snow->maxParticles = 200;
  snow->rate = 60;
  snow->lifetime = {1, 1};
  snow->speed = {0, 0};
  snow->gravity = 0.1f;
  engine->Advance(0.5f);
  const int half = snow->AliveCount();
  EXPECT_NEAR(half, 30, 2);
  engine->Advance(1.0f);
  EXPECT_NEAR(snow->AliveCount(), 60, 3) << "as many born as die once the first have lived out";
  std::vector<Renderer::Part> parts;
  snow->CollectParts(parts);
  ASSERT_FALSE(parts.empty());
  float lowest = 0;
  for (const Renderer::Part& p : parts) lowest = std::min(lowest, p.localToWorld[3].y);
  EXPECT_LT(lowest, -0.3f) << "the oldest have fallen about half a metre";
  EXPECT_GT(lowest, -0.6f);
}
