// The watch area's test of a query against its box: a query it wrongly passes by would find a
// parked character where its bodies were left, not where its bones are.
#include "platform/physics/watch_area.h"

#include <gtest/gtest.h>

#include "platform/physics/active_ragdoll.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

TEST(WatchArea, AQueryCrossesItsBoxOnlyWhereTheSegmentGrownByItsRadiusMeetsIt) {
  TestEngine engine;
  ActiveRagdoll* ragdoll = SceneObject::Create(engine.Get(), "Runner")->AddComponent<ActiveRagdoll>();
  WatchArea watch(PhysicsWorld::Of(engine.Get()).Scene(), *ragdoll);
  // A reach that makes the box, with its margin, the cube from -1 to 1 about the origin.
  watch.Place(Vector3(0), 1 - WatchArea::MARGIN);
  const struct {
    const char* name;
    Vector3 from, to;
    float radius;
    bool crosses;
  } cases[] = {
      {"straight through", {-5, 0, 0}, {5, 0, 0}, 0, true},
      {"straight through the other way", {5, 0, 0}, {-5, 0, 0}, 0, true},
      {"along an axis beside it", {-5, 2, 0}, {5, 2, 0}, 0, false},
      {"beside it, grown to reach it", {-5, 2, 0}, {5, 2, 0}, 1.5f, true},
      {"stops short of it", {-5, 0, 0}, {-2, 0, 0}, 0, false},
      {"starts past it", {2, 0, 0}, {5, 0, 0}, 0, false},
      {"ends inside it", {-5, 0.5f, 0}, {0, 0.5f, 0}, 0, true},
      {"a point inside", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 0, true},
      {"a sphere beside it that reaches in", {1.5f, 0, 0}, {1.5f, 0, 0}, 0.6f, true},
      {"a sphere beside it that falls short", {1.5f, 0, 0}, {1.5f, 0, 0}, 0.4f, false},
      // Within the box's reach on each axis, but never on both at once.
      {"across past a corner", {3, -0.5f, 0}, {-0.5f, 3, 0}, 0, false},
      {"across through a corner", {2, -0.5f, 0}, {-0.5f, 2, 0}, 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(watch.Crosses(c.from, c.to, c.radius), c.crosses) << c.name;
}
