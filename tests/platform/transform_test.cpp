#include <gtest/gtest.h>

#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, WorldPoseComposesThroughParents) {
  TestEngine engine;
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B", &a->GetTransform());
  a->GetTransform().SetPosition({1, 0, 0});
  a->GetTransform().SetRotation(Math::Euler({0, 90, 0}));
  b->GetTransform().SetLocalPosition({0, 0, 2});
  // Yaw of 90 degrees turns forward (+Z) into +X in this left-handed world.
  ExpectNear(a->GetTransform().Forward(), {1, 0, 0});
  ExpectNear(b->GetTransform().Position(), {3, 0, 0});
  b->GetTransform().SetPosition({0, 5, 0});
  ExpectNear(b->GetTransform().Position(), {0, 5, 0});
  ExpectNear(a->GetTransform().InverseTransformPoint({0, 5, 0}), b->GetTransform().LocalPosition());
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPose) {
  TestEngine engine;
  SceneObject* p = SceneObject::Create("P");
  p->GetTransform().SetPosition({5, 0, 0});
  p->GetTransform().SetLocalScale(Vector3(2));
  SceneObject* c = SceneObject::Create("C");
  c->GetTransform().SetPosition({1, 1, 1});
  c->GetTransform().SetParent(&p->GetTransform(), true);
  ExpectNear(c->GetTransform().Position(), {1, 1, 1});
  ExpectNear(c->GetTransform().LossyScale(), {1, 1, 1});
  SceneObject* other = SceneObject::Create("Other");
  other->GetTransform().SetPosition({0, 10, 0});
  other->GetTransform().SetLocalScale(Vector3(3));
  const Vector3 local = c->GetTransform().LocalPosition();
  c->GetTransform().SetParent(&other->GetTransform(), false);
  ExpectNear(c->GetTransform().LocalPosition(), local);
  // Without keepWorld the local pose stays, so the world pose follows the new parent.
  ExpectNear(c->GetTransform().Position(), Vector3(0, 10, 0) + local * 3.0f);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(80, 45, 5), Vector3(350, 10, 200)}) {
    const Quaternion q = Math::Euler(e);
    const Quaternion back = Math::Euler(Math::EulerAngles(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(TransformTest, LookRotationFacesTheDirectionAndSurvivesDegenerateInput) {
  ExpectNear(Math::LookRotation({0, 0, 1}) * Math::Forward, {0, 0, 1});
  ExpectNear(Math::LookRotation({1, 0, 0}) * Math::Forward, {1, 0, 0});
  ExpectNear(Math::LookRotation({0, 1, 0}) * Math::Forward, {0, 1, 0}) ;
  const Quaternion zero = Math::LookRotation({0, 0, 0});
  EXPECT_NEAR(std::abs(glm::dot(zero, Math::Identity())), 1.0f, 1e-6f) << "a zero facing keeps the identity";
}

TEST(TransformTest, FindsDescendantsByPath) {
  TestEngine engine;
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* body = SceneObject::Create("Body", &root->GetTransform());
  SceneObject* head = SceneObject::Create("Head", &body->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Body/Head"), &head->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Head"), nullptr);
  EXPECT_EQ(head->GetTransform().Path(), "Root/Body/Head");
}
