// The scene model's lifecycle: the order of the hooks, inactive objects, destruction and handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/instantiate.h"
#include "platform/object_store.h"
#include "platform/render/material.h"
#include "platform/content_types.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// Log shared by the recording components below, one "tag.Hook" string per call. It is file-wide
// and outlives every engine, so the fixtures empty it in SetUp; tests also empty it midway, so
// that the next comparison covers just the hooks run since then.
std::vector<std::string> g_calls;

class Recorder : public Component {
  RS_REFLECT(Recorder, Component)

 public:
  std::string tag = "r";
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  static void Reflect(TypeBuilder<Recorder>& t) { t.Field("tag", &Recorder::tag); }
};

// On an active object AddComponent has already run Awake and OnEnable by the time the tag is set,
// so those two are logged under the default "r". On an inactive object they come later and carry
// the given tag. Tests that compare the first hooks depend on this.
Recorder* AddRecorder(SceneObject* o, const std::string& tag) {
  auto* r = o->AddComponent<Recorder>();
  r->tag = tag;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // GoogleTest builds a new fixture for each test, so each test starts with an engine and a scene
  // of its own.
  TestEngine engine;
};
}  // namespace

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first frame
// and comes ahead of that frame's Update.
TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
  SceneObject* o = SceneObject::Create(engine.Get(), "A");
  o->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  engine.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  // Destroy only marks the object. The hooks come in the next Step, and the marked component gets
  // no Update in that frame, which is why the log then holds just the two destruction hooks.
  Destroy(o);
  EXPECT_TRUE(g_calls.empty()) << "destruction hooks wait for the end of the frame";
  engine.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrder) {
  AddRecorder(SceneObject::Create(engine.Get(), "A"), "a");
  SceneObject* b = SceneObject::Create(engine.Get(), "B");
  AddRecorder(b, "b");
  AddRecorder(SceneObject::Create(engine.Get(), "C"), "c");
  // This frame uses up the one-time hooks, so that after the clear the second frame shows only the
  // repeating ones. Its expected log has Update for all three objects before the first LateUpdate:
  // the passes go hook by hook, not object by object.
  engine.Step();
  g_calls.clear();
  engine.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                               "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoHooksUntilActivated) {
  SceneObject* parent = SceneObject::Create(engine.Get(), "Parent");
  SceneObject* child = SceneObject::Create(engine.Get(), "Child", &parent->GetTransform());
  // The parent goes inactive before the recorder is added; otherwise AddComponent would wake the
  // recorder at once. The child's own flag stays on, so ActiveSelf and ActiveInHierarchy give
  // different answers.
  parent->SetActive(false);
  AddRecorder(child, "c");
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  engine.Step(3);
  EXPECT_TRUE(g_calls.empty()) << "a component of an inactive object neither wakes nor updates";

  // SetActive runs the hooks before it returns, with no frame in between. The parent is switched
  // off again before a frame passes, so Start does not appear in the log either.
  parent->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  g_calls.clear();
  engine.Step();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsStarting) {
  SceneObject* o = SceneObject::Create(engine.Get(), "A");
  Recorder* r = AddRecorder(o, "r");
  // Disabling runs OnDisable at once but does not use up Start. The frame that follows logs
  // nothing more, and Start runs in the first frame after the component is enabled again, between
  // OnEnable and Update.
  r->SetEnabled(false);
  engine.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  g_calls.clear();
  r->SetEnabled(true);
  engine.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

namespace {
// Per-frame hooks that the class named at creation does not declare itself: inherited from a base
// class, or only the physics one.
class InheritedRecorder : public Recorder {
  RS_REFLECT(InheritedRecorder, Recorder)
};

// Overrides FixedUpdate alone, so it is logged only if the engine calls that hook for a component
// without an Update of its own.
class FixedOnly : public Component {
  RS_REFLECT(FixedOnly, Component)

 public:
  void FixedUpdate() override { g_calls.push_back("fixed.FixedUpdate"); }
};
}  // namespace

TEST_F(LifecycleTest, FrameHooksRunHoweverTheComponentWasMade) {
  // The second maker looks the type up by name and dereferences the result, so the type must be
  // registered before the loop runs.
  engine.Get().GetResources().Types().Add<InheritedRecorder>();
  const std::vector<std::pair<const char*, std::function<void(SceneObject&)>>> makers{
      {"added by its class", [](SceneObject& o) { o.AddComponent<InheritedRecorder>(); }},
      {"added by its type name", [](SceneObject& o) { o.AddComponent(*o.GetEngine().GetResources().Types().Find("InheritedRecorder")); }},
      {"cloned", [](SceneObject& o) {
         // The original is marked for destruction before any frame passes, so only the copy is
         // left to update. The copy hangs under the test's object and therefore goes with it when
         // that object is destroyed.
         SceneObject* original = SceneObject::Create(o.GetEngine(), "Original");
         original->AddComponent<InheritedRecorder>();
         Instantiate(*original, &o.GetTransform());
         Destroy(original);
       }}};
  for (const auto& [how, make] : makers) {
    SCOPED_TRACE(how);
    SceneObject* o = SceneObject::Create(engine.Get(), "A");
    make(*o);
    // The first frame takes Start and, in the cloned case, the original's destruction hooks. The
    // second must then log exactly one Update and one LateUpdate; a component entered twice for a
    // hook would show up as a repeated entry.
    engine.Step();
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
    Destroy(o);
    engine.Step();
  }
  g_calls.clear();
  SceneObject::Create(engine.Get(), "B")->AddComponent<FixedOnly>();
  // A single frame may be too short to contain a fixed step, so this runs a tenth of a second. The
  // log is checked for being non-empty first, because all_of is true for an empty range.
  engine.Advance(0.1f);
  EXPECT_FALSE(g_calls.empty());
  EXPECT_TRUE(std::all_of(g_calls.begin(), g_calls.end(), [](const std::string& c) { return c == "fixed.FixedUpdate"; }));
}

TEST_F(LifecycleTest, HandlesReadAbsentFromTheMomentOfDestroy) {
  SceneObject* parent = SceneObject::Create(engine.Get(), "Parent");
  SceneObject* child = SceneObject::Create(engine.Get(), "Child", &parent->GetTransform());
  Recorder* r = AddRecorder(child, "r");
  Handle<SceneObject> hp(parent), hc(child);
  Handle<Recorder> hr(r);
  // The whole subtree reads absent at once, components included, although the destruction hooks
  // still wait for the end of the frame. From here on the test goes by its handles, since the raw
  // pointers are no longer to be followed after the Step.
  Destroy(parent);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc) << "children go with their parent";
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.Get(), nullptr);
  engine.Step();
  // The slot may be reused by a new object; the old handle still reads absent.
  SceneObject* fresh = SceneObject::Create(engine.Get(), "Fresh");
  EXPECT_FALSE(hp);
  EXPECT_TRUE(Handle<SceneObject>(fresh));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  SceneObject* o = SceneObject::Create(engine.Get(), "A");
  Recorder* a = AddRecorder(o, "a");
  AddRecorder(o, "b");
  engine.Step();
  g_calls.clear();
  Destroy(a);
  EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u) << "a destroyed component is no longer found";
  engine.Step();
  // The destroyed component gets no Update, and its own hooks come after b's LateUpdate, which
  // places the removal at the end of the frame. GetComponents leaves it out straight after
  // Destroy, while Components() is checked only once the frame has removed it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o->Components().size(), 1u);
}

namespace {
// Counts before it waits, so the first count falls inside StartRoutine and each later frame adds
// one. The loop has no exit of its own: the routine ends only from outside, and it must not be
// resumed once the counted variable is gone.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}
}  // namespace

TEST_F(LifecycleTest, RoutinesEndWithTheirComponentAndStopWhenDeactivated) {
  SceneObject* o = SceneObject::Create(engine.Get(), "A");
  Recorder* r = AddRecorder(o, "r");
  int frames = 0;
  r->StartRoutine(CountFrames(&frames));
  EXPECT_EQ(frames, 1) << "the first step runs inside StartRoutine";
  engine.Step(2);
  EXPECT_EQ(frames, 3);
  o->SetActive(false);
  engine.Step(2);
  EXPECT_EQ(frames, 3);
  o->SetActive(true);
  // The new routine counts once immediately, taking 3 to 4. Destroy then keeps the two frames from
  // adding to it, and a count of 0 shows that the engine holds neither this routine nor the
  // earlier one.
  r->StartRoutine(CountFrames(&frames));
  Destroy(o);
  engine.Step(2);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(engine.Get().Routines().Count(), 0u);
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestor) {
  SceneObject* a = SceneObject::Create(engine.Get(), "A");
  SceneObject* b = SceneObject::Create(engine.Get(), "B", &a->GetTransform());
  SceneObject* c = SceneObject::Create(engine.Get(), "C", &b->GetTransform());
  b->SetActive(false);
  EXPECT_FALSE(c->ActiveInHierarchy());
  // After the move c depends on a alone. Switching a off and on again therefore brings c back,
  // while b stays inactive because its own flag is still off.
  c->GetTransform().SetParent(&a->GetTransform());
  EXPECT_TRUE(c->ActiveInHierarchy()) << "moving out from under an inactive parent activates";
  a->SetActive(false);
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_FALSE(b->ActiveInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());
  EXPECT_FALSE(b->ActiveInHierarchy());
}

namespace {
struct LateModule : EngineModule {
  int renders = 0;
  void Render() override { ++renders; }
};
struct SpawningModule : EngineModule {
  explicit SpawningModule(Engine& engine) : engine(engine) {}
  // The service is asked for in the middle of a module pass, so on the first frame a module joins
  // the engine's list while that list is being walked.
  void Render() override { engine.Service<LateModule>(); }
  Engine& engine;
};
}  // namespace

TEST_F(LifecycleTest, AModuleCreatedWhileModulesRunJoinsSafely) {
  SpawningModule spawner(engine.Get());
  engine.Get().AddModule(&spawner);
  engine.Step(3);
  LateModule* late = engine.Get().FindModule<LateModule>();
  ASSERT_NE(late, nullptr);
  // Of the three frames, the one in which the module is created may or may not render it, so only
  // the two after it are certain.
  EXPECT_GE(late->renders, 2);
  // The spawner is a local and goes before the fixture's engine, so the engine must let go of its
  // pointer here.
  engine.Get().RemoveModule(&spawner);
}

namespace {
// Counts, from its own wake-up and enable hooks, the probes its hierarchy offers as active.
class ChildProbe : public Component {
  RS_REFLECT(ChildProbe, Component)

 public:
  // A value of -1 means that the hook never ran. A real count is at least 1, since a probe finds
  // itself too.
  int seenInAwake = -1;
  int seenInEnable = -1;
  bool switchOffFirstChild = false;
  void Awake() override {
    seenInAwake = Count();
    // The switch comes after the count, so seenInAwake still holds the full number. The object
    // must have a child when the flag is set, because front() of an empty list is undefined.
    if (switchOffFirstChild) GetTransform().Children().front()->GetSceneObject().SetActive(false);
  }
  void OnEnable() override { seenInEnable = Count(); }
  // Without the argument that Seen passes, the search leaves out inactive objects, so the count
  // tells how much of the subtree is active at the moment the hook runs.
  int Count() { return static_cast<int>(GetSceneObject().GetComponentsInChildren<ChildProbe>().size()); }
  static void Reflect(TypeBuilder<ChildProbe>& t) { t.Field("switchOffFirstChild", &ChildProbe::switchOffFirstChild); }
};

// Root > Child > Grandchild, a probe on each.
SceneObject* ProbeTree(ObjectStore& store, Transform* parent = nullptr) {
  SceneObject* root = store.Create("Root", parent);
  SceneObject* child = store.Create("Child", &root->GetTransform());
  SceneObject* grandchild = store.Create("Grandchild", &child->GetTransform());
  for (SceneObject* o : {root, child, grandchild}) o->AddComponent<ChildProbe>();
  return root;
}

// Includes inactive objects, so that a probe that never woke still appears, with its -1. The order
// is root, child, grandchild.
std::vector<int> Seen(SceneObject* root, int ChildProbe::* field) {
  std::vector<int> seen;
  for (ChildProbe* p : root->GetComponentsInChildren<ChildProbe>(true)) seen.push_back(p->*field);
  return seen;
}

// The ways of activating are plain function pointers, so their lambdas capture nothing and get the
// engine and the prototype store as arguments. Each returns the root of the live tree, not of the
// prototype.
struct ActivationCase {
  const char* name;
  SceneObject* (*activate)(Engine&, ObjectStore& prototypes);
};

const ActivationCase kActivationCases[] = {
    {"ParentSwitchedOn",
     [](Engine& engine, ObjectStore&) {
       // The holder is switched off before the tree goes under it, so a single SetActive later
       // activates all three objects together.
       SceneObject* root = engine.Scene().Create("Holder");
       root->SetActive(false);
       SceneObject* tree = ProbeTree(engine.Scene(), &root->GetTransform());
       root->SetActive(true);
       return tree;
     }},
    {"TemplateInstantiated",
     [](Engine&, ObjectStore& prototypes) { return Instantiate(*ProbeTree(prototypes)); }},
    {"SceneLoaded",
     [](Engine& engine, ObjectStore& prototypes) {
       // A second root makes this a clone of several trees in one call. The probe tree comes first
       // in the list, so front() is its copy.
       SceneObject* other = prototypes.Create("Other");
       return CloneAllInto(engine.Scene(), {ProbeTree(prototypes), other}).front();
     }},
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class ActivationOrderTest : public ::testing::TestWithParam<ActivationCase> {};
}  // namespace

TEST_P(ActivationOrderTest, TheWholeSubtreeIsActiveBeforeItsFirstHook) {
  TestEngine engine;
  // Shares the engine's object table and is declared after the engine, so it is destroyed first.
  ObjectStore prototypes(engine.Get().ObjectTable(), false);
  SceneObject* root = GetParam().activate(engine.Get(), prototypes);
  // The root counts all three probes, the child two and the grandchild one. If objects were
  // activated one at a time, each followed by its hooks, the root would see 1 instead of 3.
  EXPECT_EQ(Seen(root, &ChildProbe::seenInAwake), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Seen(root, &ChildProbe::seenInEnable), (std::vector<int>{3, 2, 1}));
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so a new case's name must have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ActivationOrderTest, ::testing::ValuesIn(kActivationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, AChildSwitchedOffByItsParentsWakeUpNeverWakes) {
  SceneObject* holder = SceneObject::Create(engine.Get(), "Holder");
  holder->SetActive(false);
  SceneObject* root = ProbeTree(engine.Get().Scene(), &holder->GetTransform());
  // Set while the holder is still off, because Awake reads the flag as soon as the holder is
  // switched on.
  root->GetComponent<ChildProbe>()->switchOffFirstChild = true;
  holder->SetActive(true);
  EXPECT_EQ(Seen(root, &ChildProbe::seenInAwake), (std::vector<int>{3, -1, -1}));
  // The root counts 3 in Awake and then switches its child off, which takes the grandchild along.
  // Its OnEnable comes afterwards and finds only itself, hence 1; the other two keep -1 in both
  // fields.
  EXPECT_EQ(Seen(root, &ChildProbe::seenInEnable), (std::vector<int>{1, -1, -1}));
}

namespace {
// Reaches out to other roots from its destruction hooks, as a careless level script might.
class UnloadHook : public Component {
  RS_REFLECT(UnloadHook, Component)

 public:
  std::function<void(UnloadHook&)> onDisable;
  std::function<void(UnloadHook&)> onDestroy;
  // Calling an empty std::function throws, and tests set only the callback they need, so both
  // hooks check first.
  void OnDisable() override {
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

struct UnloadCase {
  const char* name;
  void (*act)(UnloadHook& self, SceneObject& other);
};

void PrintTo(const UnloadCase& c, std::ostream* os) { *os << c.name; }

const UnloadCase kUnloadCases[] = {
    {"DestroysAnotherRoot", [](UnloadHook&, SceneObject& other) { Destroy(&other); }},
    {"TakesAnotherRootUnderIt",
     [](UnloadHook& self, SceneObject& other) { other.GetTransform().SetParent(&self.GetTransform()); }},
    {"DestroysAComponentOfAnotherRoot",
     [](UnloadHook&, SceneObject& other) { Destroy(other.GetComponent<Recorder>()); }},
};

class SceneUnloadTest : public ::testing::TestWithParam<UnloadCase> {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Asks for the fixture yard and runs the frame that replaces the scene.
  void LoadYard() {
    // LoadScene only files the request; the scene is replaced during the Step. A failed ASSERT
    // leaves this helper but not the test that called it, so the caller's own checks still run.
    ASSERT_TRUE(engine.Get().GetSceneManager().LoadScene("scenes/Yard"));
    engine.Step();
    EXPECT_NE(SceneObject::Find(engine.Get(), "BigCrate"), nullptr);
  }
  ContentEngine engine{TestEngine::Fixtures() / "content_ok"};
};
}  // namespace

TEST_P(SceneUnloadTest, HooksThatReachOtherRootsLeaveEveryRootGoneWithItsHooksRunOnce) {
  auto* hook = SceneObject::Create(engine.Get(), "Hooked")->AddComponent<UnloadHook>();
  SceneObject* other = SceneObject::Create(engine.Get(), "Other");
  AddRecorder(other, "o");
  engine.Step();
  g_calls.clear();
  // Taken before the load, since the raw pointers cannot be used to ask whether the objects are
  // gone.
  Handle<SceneObject> hookedHandle(&hook->GetSceneObject()), otherHandle(other);
  hook->onDisable = [other, act = GetParam().act](UnloadHook& self) { act(self, *other); };
  LoadYard();
  // Drops both "o.Update" and "o.LateUpdate", which the frame that loads the scene may still log.
  // What remains must be one OnDisable and one OnDestroy, whether the hook destroyed the other
  // root, moved it or destroyed only its recorder.
  std::erase_if(g_calls, [](const std::string& c) { return c.ends_with("Update"); });
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o.OnDisable", "o.OnDestroy"}));
  EXPECT_FALSE(hookedHandle);
  EXPECT_FALSE(otherHandle);
  EXPECT_EQ(SceneObject::Find(engine.Get(), "Other"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneUnloadTest, ::testing::ValuesIn(kUnloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneUnloadTest, ObjectsCreatedDuringTheUnloadAreRefused) {
  SceneObject* keeper = SceneObject::Create(engine.Get(), "Keeper");
  keeper->DontDestroyOnLoad();
  auto* hook = SceneObject::Create(engine.Get(), "Hooked")->AddComponent<UnloadHook>();
  // Both pointers start out non-null, so a null at the end proves that the hook ran and that
  // creation was refused. The hook captures them by reference, which holds because it runs inside
  // LoadYard.
  SceneObject* created = keeper;
  SceneObject* copied = keeper;
  hook->onDestroy = [&](UnloadHook&) {
    created = SceneObject::Create(engine.Get(), "Late");
    copied = Instantiate(*engine.Get().GetResources().LoadTemplate("Crate"));
  };
  LoadYard();
  EXPECT_EQ(created, nullptr);
  EXPECT_EQ(copied, nullptr);
  EXPECT_TRUE(engine.Log().Contains("\"Late\" was not created: the scene is being unloaded"));
  EXPECT_EQ(SceneObject::Find(engine.Get(), "Late"), nullptr);
  EXPECT_NE(SceneObject::Find(engine.Get(), "Keeper"), nullptr);
  EXPECT_NE(SceneObject::Create(engine.Get(), "AfterTheLoad"), nullptr) << "creation is open again once the new scene is in";
}

namespace {
// Each case builds all it needs inside breakIt, which captures nothing. The message is matched as
// a regular expression against the error output, so special characters in a new one would need
// escaping.
struct BrokenInvariant {
  const char* name;
  void (*breakIt)();
  const char* message;
};

void PrintTo(const BrokenInvariant& c, std::ostream* os) { *os << c.name; }

const BrokenInvariant kBrokenInvariants[] = {
    {"DeadHandleDereferenced",
     [] {
       TestEngine engine;
       SceneObject* o = SceneObject::Create(engine.Get(), "Gone");
       Handle<SceneObject> h(o);
       Destroy(o);
       engine.Step();
       // The arrow operator stops the program before Name is reached, so this line prints nothing
       // of its own.
       std::fprintf(stderr, "%s\n", h->Name().c_str());
     },
     "assertion failed: dereferenced a handle to an object that is gone"},
    {"EngineOfAnObjectOfNoEngine",
     [] {
       Material loose;
       std::fprintf(stderr, "%d\n", loose.GetEngine().ScreenWidth());
     },
     "assertion failed: the object belongs to no engine"},
    {"TransformUnderItsOwnChild",
     [] {
       TestEngine engine;
       SceneObject* parent = SceneObject::Create(engine.Get(), "Parent");
       SceneObject* child = SceneObject::Create(engine.Get(), "Child", &parent->GetTransform());
       // Carried out, this would close a loop in which neither transform leads up to a root any
       // more.
       parent->GetTransform().SetParent(&child->GetTransform());
     },
     "assertion failed: a transform cannot become a child of its own descendant"},
};

class EngineAssertTest : public ::testing::TestWithParam<BrokenInvariant> {};
}  // namespace

// The asserts hold in every build the tests run in, the optimised ones included.
TEST_P(EngineAssertTest, ABrokenInvariantStopsTheProgramWithItsMessage) {
  // In this style the child process starts the test program afresh and runs up to the death
  // statement, instead of continuing from a fork of the current process, which matters once other
  // threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(GetParam().breakIt(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineAssertTest, ::testing::ValuesIn(kBrokenInvariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectTablesTest, AHandleOfOneEngineNeverFindsAnObjectOfAnother) {
  Handle<SceneObject> ofFirst;
  unsigned firstTable = 0;
  {
    TestEngine first;
    SceneObject* a = SceneObject::Create(first.Get(), "A");
    ofFirst = a;
    firstTable = first.Get().ObjectTable();
    TestEngine second;
    SceneObject* b = SceneObject::Create(second.Get(), "B");
    // Both engines are alive here, so they must hold different tables; only when the block ends
    // does the first one's become free for the next engine.
    EXPECT_NE(second.Get().ObjectTable(), firstTable);
    EXPECT_EQ(&a->GetEngine(), &first.Get());
    EXPECT_EQ(&b->GetEngine(), &second.Get());
    EXPECT_EQ(SceneObject::Find(second.Get(), "A"), nullptr);
    EXPECT_EQ(ofFirst.Get(), a);
    Destroy(a);
    EXPECT_EQ(ofFirst.Get(), nullptr);
    EXPECT_EQ(Handle<SceneObject>(b).Get(), b);
  }
  // A new engine takes the first's table; its slots count on from where they were.
  TestEngine third;
  EXPECT_EQ(third.Get().ObjectTable(), firstTable);
  // A hundred objects give the old slot every chance to be taken again, and the first engine's
  // handle must still not find any of them.
  for (int i = 0; i < 100; ++i) SceneObject::Create(third.Get(), "C");
  EXPECT_EQ(ofFirst.Get(), nullptr);
  // The lookup goes by the table in the id and not by whether the object lives, so even the id of
  // a dead object leads to the table's present owner.
  EXPECT_EQ(ObjectTables::EngineOf(ofFirst.Id()), &third.Get()) << "the table is the third's now";
}

TEST(ObjectStoreTest, ErasingATreeTakesItAllAndLeavesTheRestInOrder) {
  struct Case {
    const char* name;
    bool childAddedLater;  // the tree's objects do not lie together in the store
  };
  for (const Case& c : {Case{"made at once", false}, Case{"a child added later", true}}) {
    SCOPED_TRACE(c.name);
    ObjectStore store(ObjectTables::NO_ENGINE, false);
    store.Create("Before");
    SceneObject* tree = ProbeTree(store);
    store.Create("Between");
    if (c.childAddedLater) store.Create("Late", &tree->GetTransform());
    store.Create("After");
    // Unlike Destroy, Erase takes effect at once, without a frame. In the second case "Late" was
    // made after "Between", so the tree is not one unbroken run, yet the names left must be the
    // same.
    store.Erase(tree);
    std::vector<std::string> names;
    for (const auto& o : store.Objects()) names.push_back(o->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "Between", "After"}));
  }
}

TEST(ObjectStoreTest, ACrowdErasedOneByOneInAnyOrderLeavesTheRestInOrder) {
  struct Case {
    const char* name;
    std::vector<int> order;  // which trees go, one after the other
    // Reading the list in the middle checks that erasures already made show up correctly before
    // more follow. The value is compared with k + 1, which starts at 1, so -1 never matches.
    int lookAfter;           // the objects are looked at after this many have gone (-1: never)
  };
  const std::vector<Case> cases = {
      {"first made first", {0, 1, 2, 3, 4, 5}, -1},
      {"first made first, looked at on the way", {0, 1, 2, 3, 4, 5}, 2},
      {"last made first", {7, 6, 5, 4, 3}, -1},
      {"from both ends, looked at on the way", {0, 7, 1, 6, 2}, 3},
      {"every other one", {1, 3, 5, 7}, -1},
      {"all of them", {3, 4, 2, 5, 1, 6, 0, 7}, 1},
  };
  constexpr int TREES = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectStore store(ObjectTables::NO_ENGINE, false);
    store.Create("Before");
    std::vector<SceneObject*> trees;
    for (int i = 0; i < TREES; ++i) {
      trees.push_back(ProbeTree(store));
      trees.back()->SetName("Tree" + std::to_string(i));
    }
    auto names = [&] {
      std::vector<std::string> out;
      for (const auto& o : store.Objects()) out.push_back(o->Name());
      return out;
    };
    // Works out the names from the case alone. With the order 0, 7, 1, 6, 2 and three gone, trees
    // 0, 7 and 1 are left out, so "Before" is followed by Tree2 to Tree6 with their children, 16
    // names in all.
    auto expected = [&](std::size_t gone) {
      std::vector<std::string> out{"Before"};
      for (int i = 0; i < TREES; ++i)
        if (std::find(c.order.begin(), c.order.begin() + static_cast<long>(gone), i) == c.order.begin() + static_cast<long>(gone))
          out.insert(out.end(), {"Tree" + std::to_string(i), "Child", "Grandchild"});
      return out;
    };
    for (std::size_t k = 0; k < c.order.size(); ++k) {
      store.Erase(trees[static_cast<std::size_t>(c.order[k])]);
      if (static_cast<int>(k) + 1 == c.lookAfter) {
        EXPECT_EQ(names(), expected(k + 1)) << "after " << k + 1;
      }
    }
    // Made after the erasures, to show that a new object still goes to the end of what is left.
    store.Create("After");
    std::vector<std::string> all = expected(c.order.size());
    all.push_back("After");
    EXPECT_EQ(names(), all);
    // The 2 stands for "Before" and "After". With six of the eight trees gone, 8 - 6 + 2 leaves
    // four roots.
    EXPECT_EQ(store.Roots().size(), TREES - c.order.size() + 2);
  }
}
