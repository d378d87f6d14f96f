/*
 * Checks that a camera's projection to the screen and its rays back into the world undo each
 * other, and that its aspect follows whatever it draws to.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// Needs a ray direction of unit length: taking away the part of d along it then leaves just the
// perpendicular part.
float DistanceToRay(const Ray& ray, const Vector3& p) {
  const Vector3 d = p - ray.origin;
  return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}
}  // namespace

TEST(CameraTest, WorldPointProjectedAndCastBackLandsOnItself) {
  TestEngine engine;
  engine.Get().SetScreenSize(540, 960);
  SceneObject* o = SceneObject::Create(engine.Get(), "Camera");
  o->GetTransform().SetPosition({1, 4, -6});
  o->GetTransform().SetEulerAngles({20, 15, 5});
  auto* camera = o->AddComponent<Camera>();
  const Vector3 points[] = {{0, 0, 0}, {3, 1, 10}, {-4, 2, 2}, {1, 4, 30}, {0.5f, -1, 0.5f}};
  for (const Vector3& p : points) {
    const Vector3 screen = camera->WorldToScreenPoint(p);
    EXPECT_GT(screen.z, 0) << "in front of the camera";
    const Ray ray = camera->ScreenPointToRay(Vector2(screen));
    // The tolerance grows with screen.z, since the same error in angle misses by more at a greater
    // distance.
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f * screen.z);
    // The distance above is to the endless line, so a point behind the origin would pass it too;
    // the sign here rules that out.
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0);
  }
  // The screen centre looks straight ahead, the bottom-left corner is pixel (0, 0).
  const Ray centre = camera->ScreenPointToRay({270, 480});
  EXPECT_NEAR(glm::dot(centre.direction, o->GetTransform().Forward()), 1, 1e-4f);
  const Vector3 ahead = o->GetTransform().Position() + o->GetTransform().Forward() * 5.0f;
  const Vector3 below = ahead - o->GetTransform().Up() - o->GetTransform().Right();
  const Vector3 s = camera->WorldToScreenPoint(below);
  // One unit down and one to the left must lower both coordinates, so x grows rightward and y
  // upward.
  EXPECT_LT(s.x, 270);
  EXPECT_LT(s.y, 480);
}

TEST(CameraTest, RenderTargetSizeSetsTheAspect) {
  TestEngine engine;
  engine.Get().SetScreenSize(540, 960);
  auto* camera = SceneObject::Create(engine.Get(), "Camera")->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
  RenderTexture target(256, 128);
  camera->SetTargetTexture(&target);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
  camera->SetTargetTexture(nullptr);
  EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
}
