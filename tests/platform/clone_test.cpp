// Cloning copies the whole hierarchy and every authored field; references inside point inside.
#include <gtest/gtest.h>

#include "platform/instantiate.h"
#include "platform/object_store.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// Counts the Awake calls of every Part, originals included, so a test takes the difference around
// the call it is interested in.
int g_awakes = 0;

// Has one field of each kind a clone must handle: plain values, a list, and references to an
// object, to a component and in a list. What Reflect names is copied; the rest starts from its
// default in the copy.
class Part : public Component {
  RS_REFLECT(Part, Component)

 public:
  int hitPoints = 1;
  float speed = 0;
  std::string label;
  std::vector<Vector3> points;
  Handle<SceneObject> target;
  Handle<Part> buddy;
  std::vector<Handle<SceneObject>> many;
  int runtimeOnly = 0;  // not authored: not copied
  // An original gets its buddy only after AddComponent has returned. A copy should have it before
  // Awake, and since awokeWithBuddy is not reflected, a true value there can only come from the
  // copy's own Awake.
  void Awake() override {
    ++g_awakes;
    awokeWithBuddy = static_cast<bool>(buddy);
  }
  bool awokeWithBuddy = false;

  // A new authored field must be added here too, or clones will silently keep its default.
  static void Reflect(TypeBuilder<Part>& t) {
    t.Field("hitPoints", &Part::hitPoints).Field("speed", &Part::speed).Field("label", &Part::label);
    t.Field("points", &Part::points).Field("target", &Part::target).Field("buddy", &Part::buddy).Field("many", &Part::many);
  }
};
}  // namespace

TEST(CloneTest, CopiesHierarchyFieldsAndRemapsInnerReferences) {
  TestEngine engine;
  g_awakes = 0;
  // Not under Root, so references to it must come through the cloning unchanged.
  SceneObject* outside = SceneObject::Create(engine.Get(), "Outside");
  SceneObject* root = SceneObject::Create(engine.Get(), "Root");
  root->GetTransform().SetLocalScale(Vector3(2));
  root->SetLayer(3);
  SceneObject* head = SceneObject::Create(engine.Get(), "Head", &root->GetTransform());
  head->GetTransform().SetLocalPosition({0, 1.5f, 0});
  SceneObject* hidden = SceneObject::Create(engine.Get(), "Hidden", &root->GetTransform());
  hidden->SetActive(false);

  Part* rootPart = root->AddComponent<Part>();
  Part* headPart = head->AddComponent<Part>();
  rootPart->hitPoints = 7;
  rootPart->speed = 2.5f;
  rootPart->label = "boss";
  rootPart->points = {{1, 2, 3}, {4, 5, 6}};
  rootPart->target = head;
  // The two parts refer to each other, so whichever is copied first points at one whose copy must
  // be found as well. Remapping has to work both up and down the hierarchy.
  rootPart->buddy = headPart;
  rootPart->many = {head, outside};
  rootPart->runtimeOnly = 42;
  headPart->target = outside;
  headPart->buddy = rootPart;
  headPart->SetEnabled(false);
  // Taken after the originals are set up, so that only the copies' calls are counted.
  const int awakesBefore = g_awakes;

  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, root);
  // One for each Part, the disabled one on Head included.
  EXPECT_EQ(g_awakes - awakesBefore, 2) << "the copies' creation hooks ran";
  EXPECT_EQ(copy->Name(), "Root");
  EXPECT_EQ(copy->Layer(), 3);
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(2));
  // The inactive child is copied too, and the children keep their order.
  ASSERT_EQ(copy->GetTransform().ChildCount(), 2);
  SceneObject& copyHead = copy->GetTransform().GetChild(0)->GetSceneObject();
  SceneObject& copyHidden = copy->GetTransform().GetChild(1)->GetSceneObject();
  EXPECT_EQ(copyHead.GetTransform().LocalPosition(), Vector3(0, 1.5f, 0));
  EXPECT_FALSE(copyHidden.ActiveSelf());

  Part* c = copy->GetComponent<Part>();
  Part* ch = copyHead.GetComponent<Part>();
  ASSERT_TRUE(c && ch);
  EXPECT_EQ(c->hitPoints, 7);
  EXPECT_FLOAT_EQ(c->speed, 2.5f);
  EXPECT_EQ(c->label, "boss");
  EXPECT_EQ(c->points, rootPart->points);
  // The original holds 42; the copy has the default.
  EXPECT_EQ(c->runtimeOnly, 0);
  EXPECT_EQ(c->target.Get(), &copyHead) << "a reference inside the original points inside the copy";
  EXPECT_EQ(c->buddy.Get(), ch);
  EXPECT_EQ(c->many[0].Get(), &copyHead);
  EXPECT_EQ(c->many[1].Get(), outside) << "a reference outside stays";
  EXPECT_EQ(ch->target.Get(), outside);
  EXPECT_EQ(ch->buddy.Get(), c);
  EXPECT_FALSE(ch->Enabled());
  EXPECT_TRUE(c->awokeWithBuddy) << "fields are in place before Awake";
}

TEST(CloneTest, CloneUnderParentKeepsLocalPoseOrWorldPose) {
  TestEngine engine;
  SceneObject* parent = SceneObject::Create(engine.Get(), "Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  SceneObject* original = SceneObject::Create(engine.Get(), "Original");
  original->GetTransform().SetPosition({1, 2, 3});

  // Without the third argument the local numbers are kept, so the parent at x = 10 moves the copy
  // to x = 11.
  SceneObject* local = Instantiate(*original, &parent->GetTransform());
  EXPECT_EQ(local->GetTransform().LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(local->GetTransform().Position(), Vector3(11, 2, 3));
  // With true the copy stays where the original stands in the world, which makes its local x 1 -
  // 10 = -9.
  SceneObject* world = Instantiate(*original, &parent->GetTransform(), true);
  EXPECT_EQ(world->GetTransform().Position(), Vector3(1, 2, 3));
}

namespace {
// Makes a copy of `prefab` as soon as it is made itself.
class Spawner : public Component {
  RS_REFLECT(Spawner, Component)

 public:
  Handle<SceneObject> prefab;
  // Runs while the copy holding it is still being made, so this Instantiate is nested in the outer
  // one. An empty prefab ends the chain.
  void Awake() override {
    if (SceneObject* p = prefab.Get()) Instantiate(*p);
  }
  static void Reflect(TypeBuilder<Spawner>& t) { t.Field("prefab", &Spawner::prefab); }
};
}  // namespace

TEST(CloneTest, CopiesThatAskForCopiesOfThemselvesAreRefusedNotFollowed) {
  TestEngine engine;
  // The templates live in a store of their own over the engine's object table, apart from the
  // scene's objects.
  ObjectStore prototypes(engine.Get().ObjectTable(), false);
  // Two templates that make each other, and one that makes itself (a reference inside a copy
  // points at the copy, so each copy makes a new one).
  SceneObject* a = prototypes.Create("A", nullptr);
  SceneObject* b = prototypes.Create("B", nullptr);
  SceneObject* self = prototypes.Create("Self", nullptr);
  a->AddComponent<Spawner>()->prefab = b;
  b->AddComponent<Spawner>()->prefab = a;
  self->AddComponent<Spawner>()->prefab = self;

  // Copying A wakes its Spawner, which copies B, whose Spawner asks for A again while A is still
  // being made. Only that inner request is refused; the outer call still returns its copy.
  ASSERT_NE(Instantiate(*a), nullptr);
  EXPECT_TRUE(engine.Log().Contains("A copy of \"A\" is asked for while one is being made (\"A\" -> \"B\" -> \"A\")"));
  // Each copy here asks for a copy of itself, a new object every time, so no template comes round
  // twice as in the A and B case. The nesting is stopped with a message of its own.
  ASSERT_NE(Instantiate(*self), nullptr);
  EXPECT_TRUE(engine.Log().Contains("copies are being made inside each other"));
  // Once the making is over, copies are made again as before.
  engine.Log().Clear();
  // Breaks the circle: A still makes B, but B makes nothing. The missing message shows that A is
  // no longer held to be in the making.
  b->GetComponent<Spawner>()->prefab.Reset();
  EXPECT_NE(Instantiate(*a), nullptr);
  EXPECT_FALSE(engine.Log().Contains("is asked for"));
}
