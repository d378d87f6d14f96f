/*
 * Base for tests that draw offscreen and read the pixels back. SetUp makes the engine and then a
 * renderer on it; the helpers add objects to that engine, and Frame steps it once before reading
 * the screen. The fixture owns the materials it hands out.
 */
#pragma once
// A headless engine with a real offscreen renderer and a small screen, and helpers to build scenes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int SIZE = 96;

  void SetUp() override {
    engine = std::make_unique<TestEngine>(TestEngine::Fixtures() / "render");
    engine->Get().SetScreenSize(SIZE, SIZE);
    renderer = SceneRenderer::CreateHeadless(engine->Get());
    // Skipping in SetUp keeps the test body from running, so tests can use the renderer without
    // checking it for null.
    if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering (Mesa EGL surfaceless)";
  }
  void TearDown() override {
    // The renderer was created on the engine, so it is released before the engine is.
    renderer.reset();
    engine.reset();
  }

  // Changes to the scene must be made before the call, since the image is read after a single
  // step.
  Image Frame() {
    engine->Step();
    return renderer->ReadScreen();
  }

  // A camera at `position` looking at the origin.
  Camera* AddCamera(Vector3 position, Color background, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(engine->Get(), "Camera", parent);
    o->GetTransform().SetPosition(position);
    o->GetTransform().LookAt(Vector3(0));
    auto* c = o->AddComponent<Camera>();
    // Each camera made here is marked main; a test that wants a secondary one clears the flag
    // itself.
    c->isMain = true;
    c->backgroundColor = background;
    return c;
  }
  Light* AddDirectionalLight(Vector3 shiningToward, Color color) {
    SceneObject* o = SceneObject::Create(engine->Get(), "Light");
    o->GetTransform().SetForward(shiningToward);
    auto* l = o->AddComponent<Light>();
    l->color = color;
    return l;
  }
  MeshRenderer* AddShape(PrimitiveType mesh, Vector3 position, Material* material, Vector3 scale = Vector3(1)) {
    SceneObject* o = SceneObject::Create(engine->Get(), "Shape");
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = material;
    return r;
  }
  Material* NewMaterial(Color color) {
    materials.push_back(std::make_unique<Material>());
    materials.back()->color = color;
    return materials.back().get();
  }

  std::unique_ptr<TestEngine> engine;
  std::unique_ptr<SceneRenderer> renderer;
  // Held by pointer, so a material's address stays the same while the vector grows. They are freed
  // with the fixture, after TearDown has let go of the renderer and the engine.
  std::vector<std::unique_ptr<Material>> materials;
};

// Colours compare within a few steps of 8-bit rounding.
inline void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 0.02f) {
  // Alpha is not compared. The default tolerance of 0.02 is about 5 steps of 255.
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// A plain sum from 0 to 3 for colours within 0 to 1, fit for comparing two pixels and not a
// perceived luminance.
inline float Brightness(const Color& c) { return c.r + c.g + c.b; }
