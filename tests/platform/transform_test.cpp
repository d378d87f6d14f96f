/*
 * Checks the scene hierarchy's transforms and the rotation helpers in Math against values worked
 * out by hand or against a second hierarchy. The transform tests create scene objects in a fresh
 * TestEngine, write local or world values on some of them and read the composed result on others.
 * One test reads world values before a change above them and compares the later reads with a newly
 * built twin. The rotation tests need no engine.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// The tolerance is absolute and applies to each component on its own, which leaves room for the
// rounding that chained rotations bring. A miss is reported without ending the test.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, WorldPoseComposesThroughParents) {
  TestEngine engine;
  SceneObject* a = SceneObject::Create(engine.Get(), "A");
  SceneObject* b = SceneObject::Create(engine.Get(), "B", &a->GetTransform());
  a->GetTransform().SetPosition({1, 0, 0});
  a->GetTransform().SetRotation(Math::Euler({0, 90, 0}));
  b->GetTransform().SetLocalPosition({0, 0, 2});
  // Yaw of 90 degrees turns forward (+Z) into +X in this left-handed world.
  ExpectNear(a->GetTransform().Forward(), {1, 0, 0});
  // The yaw of the parent turns the local offset (0, 0, 2) into (2, 0, 0), and the parent's own
  // position adds 1, which gives x = 3.
  ExpectNear(b->GetTransform().Position(), {3, 0, 0});
  // Setting a world position on a child has to go back through the parent: (0, 5, 0) less (1, 0,
  // 0) is (-1, 5, 0), and undoing the yaw gives the local position (0, 5, -1).
  b->GetTransform().SetPosition({0, 5, 0});
  ExpectNear(b->GetTransform().Position(), {0, 5, 0});
  ExpectNear(a->GetTransform().InverseTransformPoint({0, 5, 0}), b->GetTransform().LocalPosition());
}

TEST(TransformTest, WorldPoseReadBeforeAChangeAboveIsRemadeAfterIt) {
  // A grandchild's world values are read (and kept) first, then something above it changes: the
  // next reads must match a hierarchy built with the change from the start.
  struct Change {
    const char* what;
    // The leaf is not handed over, because each change must happen above the object whose values
    // are read.
    std::function<void(Transform& root, Transform& middle, Transform& spare)> apply;
  };
  TestEngine engine;
  const std::vector<Change> changes{
      {"root moved", [](Transform& r, Transform&, Transform&) { r.SetLocalPosition({4, -1, 2}); }},
      {"root turned", [](Transform& r, Transform&, Transform&) { r.SetLocalRotation(Math::Euler({0, 30, 10})); }},
      {"root scaled", [](Transform& r, Transform&, Transform&) { r.SetLocalScale(Vector3(2)); }},
      {"middle turned", [](Transform&, Transform& m, Transform&) { m.SetRotation(Math::Euler({45, 0, 0})); }},
      {"middle re-parented", [](Transform&, Transform& m, Transform& s) { m.SetParent(&s, false); }},
  };
  // Builds the same four objects on each call, so two calls differ only in the tag of their names.
  // The leaf starts at world (1, 2, 3.5): the middle stands at (1, 2, 4) and its yaw turns the
  // leaf's 0.5 along X into -0.5 along Z. The order of the returned array is what the indices
  // below rely on.
  const auto build = [&engine](const std::string& tag) {
    Transform& root = SceneObject::Create(engine.Get(), tag + "Root")->GetTransform();
    Transform& middle = SceneObject::Create(engine.Get(), tag + "Middle", &root)->GetTransform();
    Transform& leaf = SceneObject::Create(engine.Get(), tag + "Leaf", &middle)->GetTransform();
    // Has no parent, so the re-parenting case can move the middle out from under the root
    // altogether.
    Transform& spare = SceneObject::Create(engine.Get(), tag + "Spare")->GetTransform();
    root.SetLocalPosition({1, 2, 3});
    middle.SetLocalRotation(Math::Euler({0, 90, 0}));
    middle.SetLocalPosition({0, 0, 1});
    leaf.SetLocalPosition({0.5f, 0, 0});
    leaf.SetLocalRotation(Math::Euler({0, 0, 20}));
    spare.SetLocalPosition({-3, 0, 0});
    spare.SetLocalRotation(Math::Euler({90, 0, 0}));
    return std::array<Transform*, 4>{&root, &middle, &leaf, &spare};
  };
  // Each value is kept on its own: reading one must not hide that another went stale.
  const std::vector<std::pair<const char*, std::function<void(const Transform&)>>> firstReads{
      {"rotation read", [](const Transform& t) { (void)t.Rotation(); }},
      {"position read", [](const Transform& t) { (void)t.Position(); }},
      {"inverse read", [](const Transform& t) { (void)t.InverseTransformPoint({0, 0, 0}); }},
  };
  // Three first reads times five changes make fifteen pairs. Each pair builds its own two
  // hierarchies, so no earlier change leaks into it.
  for (const auto& [readName, readFirst] : firstReads)
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(readName) + ", " + c.what);
      const auto read = build("Read");
      Transform& leaf = *read[2];
      // Only one kind of value is read before the change. Without this read nothing would have
      // been kept that could go stale.
      readFirst(leaf);
      c.apply(*read[0], *read[1], *read[3]);
      // The twin gets the change before any of its world values is read here, so its answers serve
      // as the expected ones.
      const auto fresh = build("Fresh");
      c.apply(*fresh[0], *fresh[1], *fresh[3]);
      // A quaternion and its negative stand for the same rotation, so the absolute value of the
      // dot product is compared with 1.
      EXPECT_NEAR(std::abs(glm::dot(leaf.Rotation(), fresh[2]->Rotation())), 1.0f, 1e-5f);
      ExpectNear(leaf.InverseTransformPoint({1, 1, 1}), fresh[2]->InverseTransformPoint({1, 1, 1}));
      ExpectNear(leaf.Position(), fresh[2]->Position());
    }
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPose) {
  TestEngine engine;
  SceneObject* p = SceneObject::Create(engine.Get(), "P");
  p->GetTransform().SetPosition({5, 0, 0});
  p->GetTransform().SetLocalScale(Vector3(2));
  SceneObject* c = SceneObject::Create(engine.Get(), "C");
  c->GetTransform().SetPosition({1, 1, 1});
  // Keeping the world pose under a parent at x = 5 with scale 2 makes the local position ((1, 1,
  // 1) - (5, 0, 0)) / 2 = (-2, 0.5, 0.5) and the local scale 0.5.
  c->GetTransform().SetParent(&p->GetTransform(), true);
  ExpectNear(c->GetTransform().Position(), {1, 1, 1});
  ExpectNear(c->GetTransform().LossyScale(), {1, 1, 1});
  SceneObject* other = SceneObject::Create(engine.Get(), "Other");
  other->GetTransform().SetPosition({0, 10, 0});
  other->GetTransform().SetLocalScale(Vector3(3));
  // Taken before the second move, as the value that must come through it unchanged. With it the
  // world position ends at (0, 10, 0) + 3 * (-2, 0.5, 0.5) = (-6, 11.5, 1.5).
  const Vector3 local = c->GetTransform().LocalPosition();
  c->GetTransform().SetParent(&other->GetTransform(), false);
  ExpectNear(c->GetTransform().LocalPosition(), local);
  // Without keepWorld the local pose stays, so the world pose follows the new parent.
  ExpectNear(c->GetTransform().Position(), Vector3(0, 10, 0) + local * 3.0f);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(80, 45, 5), Vector3(350, 10, 200)}) {
    const Quaternion q = Math::Euler(e);
    // The angles may come back as other numbers for the same turn, such as -10 for 350, so the
    // rotations are compared and not the angles.
    const Quaternion back = Math::Euler(Math::EulerAngles(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(TransformTest, LookRotationFacesTheDirectionAndSurvivesDegenerateInput) {
  ExpectNear(Math::LookRotation({0, 0, 1}) * Math::Forward, {0, 0, 1});
  ExpectNear(Math::LookRotation({1, 0, 0}) * Math::Forward, {1, 0, 0});
  // Looking straight up is the awkward direction, since a vertical up vector would be parallel to
  // it and their cross product would be zero.
  ExpectNear(Math::LookRotation({0, 1, 0}) * Math::Forward, {0, 1, 0}) ;
  // A zero vector has no direction and cannot be normalized. If a NaN came out of it, the
  // comparison below would fail.
  const Quaternion zero = Math::LookRotation({0, 0, 0});
  EXPECT_NEAR(std::abs(glm::dot(zero, Math::Identity())), 1.0f, 1e-6f) << "a zero facing keeps the identity";
}

TEST(TransformTest, FindsDescendantsByPath) {
  TestEngine engine;
  SceneObject* root = SceneObject::Create(engine.Get(), "Root");
  SceneObject* body = SceneObject::Create(engine.Get(), "Body", &root->GetTransform());
  SceneObject* head = SceneObject::Create(engine.Get(), "Head", &body->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Body/Head"), &head->GetTransform());
  // A path starts at the children of the transform it is asked of, so a grandchild is not found by
  // its bare name. Path() differs in that it begins with the topmost object's own name.
  EXPECT_EQ(root->GetTransform().Find("Head"), nullptr);
  EXPECT_EQ(head->GetTransform().Path(), "Root/Body/Head");
}
