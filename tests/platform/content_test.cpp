// Content files: what loads, and how broken files are reported (file, object path, field).
#include <gtest/gtest.h>

#include "platform/asset.h"
#include "platform/content/nearest_name.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/instantiate.h"
#include "platform/scene_object.h"
#include "platform/content_types.h"
#include "support/test_engine.h"

namespace {

// Two content folders: in the first CheckAll finds nothing wrong, in the second files are broken
// on purpose. ContentEngine lets the content name the test types, which a plain TestEngine does
// not.
std::filesystem::path Ok() { return TestEngine::Fixtures() / "content_ok"; }
std::filesystem::path Broken() { return TestEngine::Fixtures() / "content_broken"; }
}  // namespace

TEST(ContentTest, AssetsReadEveryKindOfField) {
  ContentEngine engine(Ok());
  auto* p = engine.Get().GetResources().LoadAsset<TestPalette>("Palette");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->colors.size(), 3u);
  EXPECT_EQ(p->colors[0], Color(1, 0, 0, 1));
  EXPECT_EQ(p->colors[2], Color(0, 0, 1, 0.5f));
  EXPECT_EQ(p->kind, PaletteKind::Warm);
  ASSERT_TRUE(p->crate);
  // The asset refers to the template itself, not to a copy placed in the scene.
  EXPECT_TRUE(p->crate->IsPrototype());
  EXPECT_EQ(engine.Get().GetResources().LoadAsset<TestPalette>("Palette"), p) << "assets are loaded once";
}

TEST(ContentTest, TemplatesResolveTheirOwnReferences) {
  ContentEngine engine(Ok());
  SceneObject* crate = engine.Get().GetResources().LoadTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  auto* m = crate->GetComponent<TestMarker>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->hitPoints, 3);
  // One reference names an object and the next a component on it; both must lead to this
  // template's own Lid.
  EXPECT_EQ(m->target.Get(), &crate->GetTransform().Find("Lid")->GetSceneObject());
  EXPECT_EQ(m->lidMarker.Get(), crate->GetTransform().Find("Lid")->GetSceneObject().GetComponent<TestMarker>());
  EXPECT_NE(m->palette, nullptr);
  // Compared through the layer table, so the test does not depend on the number the name stands
  // for.
  EXPECT_EQ(crate->Layer(), engine.Get().GetResources().Layers().NameToLayer("Enemy"));
}

TEST(ContentTest, ScenesPlaceTemplatesWithOverridesAndReplaceTheCurrentScene) {
  ContentEngine engine(Ok());
  SceneObject* keeper = SceneObject::Create(engine.Get(), "Keeper");
  keeper->DontDestroyOnLoad();
  SceneObject* doomed = SceneObject::Create(engine.Get(), "Doomed");
  // A handle rather than the bare pointer, since the object is destroyed by the load and the
  // handle can then be asked whether it is gone.
  Handle<SceneObject> doomedHandle(doomed);

  // Only asks for the load. The scene is swapped during the next Step, so code in the running
  // frame can still use its objects.
  engine.Get().GetSceneManager().LoadScene("scenes/Yard");
  EXPECT_TRUE(doomedHandle) << "the load waits for the end of the frame";
  engine.Step();
  EXPECT_FALSE(doomedHandle);
  EXPECT_NE(SceneObject::Find(engine.Get(), "Keeper"), nullptr);
  SceneObject* big = SceneObject::Find(engine.Get(), "BigCrate");
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->IsLive());
  // The placement turns the crate so that it faces along x; the tolerance allows for rounding in
  // the rotation.
  EXPECT_NEAR(big->GetTransform().Forward().x, 1.0f, 1e-5f);
  // The template says 3, so 9 comes from the placement.
  EXPECT_EQ(big->GetComponent<TestMarker>()->hitPoints, 9);
  SceneObject& lid = big->GetTransform().Find("Lid")->GetSceneObject();
  EXPECT_EQ(lid.GetComponent<TestMarker>()->hitPoints, 4);
  // The template's marker comes first, changed to 4, and the added one follows with 8.
  ASSERT_EQ(lid.GetComponents<TestMarker>().size(), 2u) << "overrides may add components";
  EXPECT_EQ(lid.GetComponents<TestMarker>()[1]->hitPoints, 8);
  EXPECT_FALSE(lid.ActiveSelf());
  EXPECT_EQ(big->GetComponent<TestMarker>()->target.Get(), &lid) << "references follow the placed copy";
  // A placement may name its root's components without "overrides".
  SceneObject* small = SceneObject::Find(engine.Get(), "SmallCrate");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->GetComponent<TestMarker>()->hitPoints, 5);
  EXPECT_EQ(small->GetComponents<TestMarker>().size(), 1u) << "a root component named directly is changed, not added";
  EXPECT_EQ(small->GetTransform().Find("Lid")->GetSceneObject().GetComponent<TestMarker>()->hitPoints, 6);
  auto* pointer = SceneObject::Find(engine.Get(), "Pointer")->GetComponent<TestMarker>();
  // An object elsewhere in the scene may refer into a placed template, to a child object or to a
  // component on its root.
  EXPECT_EQ(pointer->target.Get(), &lid);
  EXPECT_EQ(pointer->lidMarker.Get(), big->GetComponent<TestMarker>());
  // The template itself is untouched by the overrides.
  EXPECT_EQ(engine.Get().GetResources().LoadTemplate("Crate")->GetComponent<TestMarker>()->hitPoints, 3);
}

// The scene name serves three times: as the file under scenes/, as the printed value and as the
// test's name.
struct BrokenCase {
  const char* scene;
  const char* expected;  // a fragment of the one problem reported
};

// GoogleTest finds this by argument lookup, so it must stay in BrokenCase's namespace. Without it
// a failure would show the struct's raw bytes instead of the scene.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.scene; }

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

// Takes each scene two ways: straight through Resources, to look at the errors and roots, and then
// through the scene manager, to see that the running scene survives.
TEST_P(BrokenContentTest, ReportsFileObjectPathAndFieldAndLoadsNothing) {
  ContentEngine engine(Broken());
  SceneObject* before = SceneObject::Create(engine.Get(), "Before");
  Handle<SceneObject> beforeHandle(before);
  const std::string path = std::string("scenes/") + GetParam().scene;
  Resources::SceneFile file = engine.Get().GetResources().LoadScene(path);
  // Stops the test when nothing was reported, because the failure message further down reads the
  // first error.
  ASSERT_FALSE(file.Ok());
  bool found = false;
  // The fragment may sit in any of the errors, so their order does not matter.
  for (const std::string& e : file.errors) found |= e.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(found) << "got: " << file.errors.front();
  EXPECT_TRUE(file.roots.empty());

  engine.Get().GetSceneManager().LoadScene(path);
  // The load is carried out at the end of a frame, so checking the old scene before this step
  // would prove nothing.
  engine.Step();
  EXPECT_TRUE(beforeHandle) << "a broken scene does not replace the current one";
  EXPECT_EQ(SceneObject::Find(engine.Get(), "Good"), nullptr) << "nothing of a broken scene is half-loaded";
  EXPECT_TRUE(engine.Log().Contains(std::string("scene ") + path + " was not loaded"));
}

// Each expected text starts with the file, followed where there is one by the object's path and
// the field, so a message that loses its place fails. A new case needs a scene file and an entry
// here with the same name. That name becomes the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContentTest,
    ::testing::Values(BrokenCase{"BadJson", "scenes/BadJson.json: bad JSON"},
                      BrokenCase{"UnknownComponent", "scenes/UnknownComponent.json: A/B: NoSuchThing: unknown component type"},
                      BrokenCase{"UnknownField", "scenes/UnknownField.json: A: TestMarker.hitPionts: unknown field of TestMarker "
                                                 "(did you mean \"hitPoints\"?)"},
                      BrokenCase{"DanglingReference", "scenes/DanglingReference.json: A: TestMarker.target: refers to \"A/Nowhere\""},
                      BrokenCase{"WrongType", "scenes/WrongType.json: A: TestMarker.hitPoints: expected an integer, found a string"},
                      BrokenCase{"HalfGood", "scenes/HalfGood.json: Bad: layer: unknown physics layer \"NoSuchLayer\""},
                      BrokenCase{"MisspeltLayer", "scenes/MisspeltLayer.json: Worse: layer: unknown physics layer \"Enmy\" "
                                                  "(did you mean \"Enemy\"?)"},
                      BrokenCase{"TwinRoots", "scenes/TwinRoots.json: \"W1\" and \"W1\" are two objects of one name (roots 1 and 3)"},
                      BrokenCase{"TwinChildren", "scenes/TwinChildren.json: Points: \"Points/W1\" and \"Points/W1\" are two objects "
                                                 "of one name (children 1 and 3 of \"Points\")"},
                      BrokenCase{"MisspeltTemplate", "scenes/MisspeltTemplate.json: A: no template named \"PaintedCrat\" (looked "
                                                     "for templates/**/PaintedCrat.json) (did you mean \"PaintedCrate\"?)"},
                      BrokenCase{"MisspeltAsset", "scenes/MisspeltAsset.json: A: TestMarker.palette: no asset named \"Palete\" "
                                                  "(looked for assets/**/Palete.json) (did you mean \"Palette\"?)"},
                      BrokenCase{"MissingMesh", "scenes/MissingMesh.json: Shelf/Board: MeshRenderer.sharedMesh: no asset named "
                                                "\"Plnk\" (looked for **/Plnk.mesh, assets/**/Plnk.json) (did you mean \"Plank\"?)"},
                      BrokenCase{"MisspeltComponent", "scenes/MisspeltComponent.json: A: TestMarkr: unknown component type "
                                                      "(did you mean \"TestMarker\"?)"},
                      BrokenCase{"PlaneInBody", "scenes/PlaneInBody.json: Cart/Deck: a PlaneCollider cannot be part of the body "
                                                "on Cart (a plane is always static)"},
                      BrokenCase{"ComponentOfAPlainObject", "scenes/ComponentOfAPlainObject.json: A: TestMarker: only a placed "
                                                            "template's components can be changed here"},
                      BrokenCase{"ComponentTheRootLacks", "scenes/ComponentTheRootLacks.json: A: TestMarker: no such component "
                                                          "on the object"},
                      BrokenCase{"MisspeltKey", "scenes/MisspeltKey.json: A: postion: unknown key of an object (did you mean "
                                                "\"position\"?)"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(ContentTest, ScenePathsStayInsideTheContentFolder) {
  ContentEngine engine(Ok());
  // A path that climbs out at once, an absolute one, and one that climbs out halfway and returns.
  // The last ends at the real Yard scene inside this very folder and is still refused, so a path
  // must not leave the folder even on its way.
  for (const char* path : {"../content_broken/scenes/BadJson", "/etc/passwd", "scenes/../../content_ok/scenes/Yard"}) {
    Resources::SceneFile file = engine.Get().GetResources().LoadScene(path);
    ASSERT_FALSE(file.Ok()) << path;
    EXPECT_NE(file.errors[0].find("is not a scene path inside the content folder"), std::string::npos) << path;
    // The existence check must agree with the load and not tell of files outside.
    EXPECT_FALSE(engine.Get().GetResources().SceneExists(path));
  }
}

TEST(ContentTest, BrokenAssetNamesItsFieldAndIsNotKept) {
  ContentEngine engine(Broken());
  EXPECT_EQ(engine.Get().GetResources().LoadAsset<TestPalette>("Palette"), nullptr);
  EXPECT_TRUE(engine.Log().Contains("assets/Palette.json: kind: unknown value \"Lukewarm\" (expected one of: Warm, Cold)"));
  // Asked for a second time, it must fail again: a half-read palette kept from the first try would
  // be returned here.
  EXPECT_EQ(engine.Get().GetResources().LoadAsset<TestPalette>("Palette"), nullptr);
}

TEST(ContentTest, ABrokenAssetIsOneLineWithItsFileHoweverOftenItIsUsed) {
  ContentEngine engine(Broken());
  // Used directly and through a template placed twice.
  Resources::SceneFile file = engine.Get().GetResources().LoadScene("scenes/BrokenAssetEverywhere");
  // The whole list is compared, so a second line for the same asset, or one that blames the scene
  // using it, would fail the test.
  EXPECT_EQ(file.errors,
            std::vector<std::string>{"assets/Palette.json: kind: unknown value \"Lukewarm\" (expected one of: Warm, Cold)"});
}

TEST(NearestNameTest, SuggestsOnlyANameWithinASlipOfTheKeyboard) {
  const std::vector<std::string> known = {"hitPoints", "target", "RigidBody", "Rig"};
  // An empty nearest means that no suggestion is made. Two swapped neighbours count as a slip, as
  // do a wrong case and a missing letter, even in a name as short as "Rig". An empty name gets no
  // suggestion, however short the known ones are.
  const struct {
    const char* wrong;
    const char* nearest;
  } cases[] = {
      {"hitPionts", "hitPoints"},  // two letters swapped
      {"hitpoints", "hitPoints"},  // case alone
      {"RigidBdy", "RigidBody"},   // a letter missing
      {"targte", "target"},
      {"Rg", "Rig"},
      {"speed", ""},  // nothing near
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestName(c.wrong, known), c.nearest) << c.wrong;
  // The text brings its own leading space and is empty when nothing is near, so it can be put at
  // the end of any message without a check.
  EXPECT_EQ(DidYouMean("targte", known), " (did you mean \"target\"?)");
  EXPECT_EQ(DidYouMean("speed", known), "");
}

TEST(ContentTest, CheckAllListsEveryProblemOfEveryFile) {
  {
    ContentEngine engine(Broken());
    const std::vector<std::string> problems = engine.Get().GetResources().CheckAll();
    // Looks for part of each file's name in the problems, so it proves that one bad file does not
    // end the search. The exact wording is left to the cases above.
    for (const char* file : {"BadJson", "UnknownComponent", "UnknownField", "DanglingReference", "WrongType", "HalfGood",
                             "TwinRoots", "TwinChildren", "MisspeltTemplate", "assets/Palette"}) {
      bool found = false;
      for (const std::string& p : problems) found |= p.find(file) != std::string::npos;
      EXPECT_TRUE(found) << file;
    }
  }
  ContentEngine engine(Ok());
  // Compared with an empty list rather than asked whether it is empty, so that a failure prints
  // the problems found.
  EXPECT_EQ(engine.Get().GetResources().CheckAll(), std::vector<std::string>{});
}

TEST(ContentTest, TheTypesContentMayNameAreEachEnginesOwn) {
  {
    // Loading the crate first shows that the folder is good and that the test types were known to
    // this engine. The scope then ends it before the second engine starts.
    ContentEngine engine(Ok());
    ASSERT_NE(engine.Get().GetResources().LoadTemplate("Crate"), nullptr);
  }
  // The next engine over the same folder was given no test types: its content cannot name them.
  TestEngine engine(Ok());
  // Would find the type if registering it had left anything behind outside the first engine.
  EXPECT_EQ(engine.Get().GetResources().Types().Find("TestMarker"), nullptr);
  EXPECT_NE(engine.Get().GetResources().Types().Find("Camera"), nullptr) << "the platform's own types are there";
  // The crate has a TestMarker, so the whole template is refused rather than loaded without that
  // component.
  EXPECT_EQ(engine.Get().GetResources().LoadTemplate("Crate"), nullptr);
  EXPECT_TRUE(engine.Log().Contains("unknown component type"));
}
