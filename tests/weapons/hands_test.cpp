// Holding and previewing weapons: the pivot rule, the hands following the profile, and a preview
// copy that never fires.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/events.h"
#include "core/utils.h"
#include "platform/instantiate.h"
#include "platform/scene_query.h"
#include "progression/game_progress.h"
#include "weapons/flying_bullet.h"
#include "weapons/handanimation.h"
#include "weapons/hands_script.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/weapon_scene.h"

namespace {
// Checks how a weapon copy ends up in its holder, either a player's hands or the preview rig. A
// profile change or a raised event makes the hands replace their copy, set a pivot inside the new
// weapon on the grip and give the animator the weapon's number; the rig swaps on SetWeapon and
// prefers the store pivot. A swap is complete when the call returns, whereas a change of animator
// state needs an engine step. The old copy is destroyed, so a weapon reference has to be fetched
// again after each swap.
void ExpectNear(Vector3 a, Vector3 b, const char* what) { EXPECT_LT(Math::Distance(a, b), 1e-4f) << what; }
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so this limit allows about half a degree.
void ExpectSameRotation(Quaternion a, Quaternion b) { EXPECT_GT(std::abs(glm::dot(a, b)), 1 - 1e-5f); }
}  // namespace

TEST(HandsTest, AWeaponIsAttachedWithItsPivotOnTheGripPoint) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  SceneObject* arm = SceneObject::Create(engine.Get(), "Arm");
  // A hand that is scaled and turned exposes errors a plain one would hide: the grip's local
  // offset of 0.3 becomes 0.6 in the world.
  arm->GetTransform().SetLocalScale(Vector3(2));
  arm->GetTransform().SetPositionAndRotation(Vector3(1, 2, 3), Math::Euler(Vector3(10, 40, -20)));
  SceneObject* grip = SceneObject::Create(engine.Get(), "Grip", &arm->GetTransform());
  grip->GetTransform().SetLocalPosition(Vector3(0.1f, 0, 0.3f));
  SceneObject* weapon = SceneObject::Create(engine.Get(), "Weapon");
  SceneObject* pivot = SceneObject::Create(engine.Get(), "Pivot", &weapon->GetTransform());
  // The pivot lies off the weapon's origin and is turned, so simply putting the origin on the grip
  // would be wrong by 0.2 and 90 degrees.
  pivot->GetTransform().SetLocalPosition(Vector3(0.2f, 0, 0));
  pivot->GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));

  Utils::AttachWeaponWithPivot(weapon->GetTransform(), grip->GetTransform(), pivot->GetTransform());
  EXPECT_EQ(weapon->GetTransform().Parent(), &grip->GetTransform());
  ExpectNear(pivot->GetTransform().Position(), grip->GetTransform().Position(), "the pivot lies on the grip point");
  ExpectSameRotation(pivot->GetTransform().Rotation(), grip->GetTransform().Rotation());
  // Under a hand scaled by 2, the weapon needs a local scale of 0.5 to come out at 1.
  ExpectNear(weapon->GetTransform().LossyScale(), Vector3(1), "the weapon keeps its own size, whatever the hand's");
}

TEST(HandsTest, TheHandsFollowTheProfileWithThePoseOfTheWeaponsType) {
  WeaponScene scene;
  SceneObject& player = scene.Clone("Player");
  HandsScript& hands = *player.GetComponentInChildren<HandsScript>();
  Animator& animator = *hands.GetComponent<Animator>();
  ASSERT_NE(hands.ActiveWeapon(), nullptr);
  EXPECT_EQ(hands.ActiveWeapon()->GetSceneObject().Name(), "Pistol") << "the default weapon of page 0";
  // The number selects the holding pose: 1 for the Pistol, 2 for the Axe and 0 for the Bow.
  EXPECT_EQ(animator.GetInteger("Weapon"), 1);
  // The change below destroys this copy, so a plain pointer would dangle. No step comes before the
  // check, so the copy must be gone within the call itself.
  Handle<WeaponModel> pistol(hands.ActiveWeapon());

  GameProgress::Profile(scene.engine.Get())->SetActiveWeapon("Axe");
  EXPECT_FALSE(pistol);
  ASSERT_NE(hands.ActiveWeapon(), nullptr);
  EXPECT_EQ(hands.ActiveWeapon()->GetSceneObject().Name(), "Axe");
  EXPECT_EQ(animator.GetInteger("Weapon"), 2);
  EXPECT_FALSE(hands.ActiveWeapon()->LeftHand) << "an axe is held with one hand";
  WeaponModel& axe = *hands.ActiveWeapon();
  Transform& grip = *player.GetTransform().Find("CameraPoint/Hands/RightHand/Grip");
  ExpectNear(axe.RightHandPivot->GetTransform().Position(), grip.Position(), "held by its hand pivot");

  // A special weapon's change carries no name: the hands ask the profile again.
  GameProgress::Profile(scene.engine.Get())->GetSpecialWeapon().ActiveWeapon = "Bow";
  GlobalEvents::Of(scene.engine.Get()).OnSpecialWeaponWasChanged.Raise();
  EXPECT_EQ(hands.ActiveWeapon()->GetSceneObject().Name(), "Bow");
  EXPECT_EQ(animator.GetInteger("Weapon"), 0);
  ASSERT_TRUE(hands.ActiveWeapon()->LeftHand);
  EXPECT_TRUE(hands.ActiveWeapon()->LeftHand->ActiveInHierarchy()) << "the bow is held with both hands";

  // This step lets the animator settle in Hold. The callback then only asks for the attack, and
  // the state stays Hold until the following step carries it out.
  scene.engine.Step();
  hands.ActiveWeapon()->OnPlayAttack();
  EXPECT_EQ(animator.CurrentStateName(), "Hold");
  scene.engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Attack") << "the attack callback plays the hands' attack";
}

TEST(HandsTest, ThePreviewShowsAWeaponByItsStorePivotOrElseItsHandPivotAndNeverFires) {
  WeaponScene scene;
  HiddenCameraBeh::Init(scene.engine.Get());
  HiddenCameraBeh& rig = *HiddenCameraBeh::Instance(scene.engine.Get());
  EXPECT_TRUE(rig.GetSceneObject().SurvivesSceneLoad());
  HiddenCameraBeh::Init(scene.engine.Get());
  EXPECT_EQ(FindObjectsOfType<HiddenCameraBeh>(scene.engine.Get()).size(), 1u) << "one rig for the run";

  HiddenCameraBeh::SetWeapon(scene.engine.Get(), "Bow");
  WeaponModel& bow = *rig.ActiveWeapon();
  Transform& pivot = *rig.GetTransform().Find("Pivot");
  ExpectNear(bow.StorePivot->GetTransform().Position(), pivot.Position(), "shown by its store pivot");
  ASSERT_TRUE(bow.LeftHand);
  EXPECT_FALSE(bow.LeftHand->ActiveInHierarchy()) << "no hand holds the weapon in the preview";
  scene.engine.Step(2);
  // Compared before and after rather than with zero, so projectiles already in the scene do not
  // matter.
  const std::size_t before = FindObjectsOfType<FlyingBullet>(scene.engine.Get()).size();
  GlobalEvents::Of(scene.engine.Get()).OnShootInPoint.Raise(Vector3(0, 0, 20), RaycastHit{});
  // Thirty steps are about half a second, which gives a launch delayed by the attack animation
  // time to show up.
  scene.engine.Step(30);
  EXPECT_EQ(FindObjectsOfType<FlyingBullet>(scene.engine.Get()).size(), before) << "the preview launches nothing";

  // Without a store pivot the preview holds it like the hands do.
  AuthoredField<Handle<SceneObject>>(*scene.engine.Get().GetResources().LoadTemplate("Axe")->GetComponent<WeaponModel>(),
                                     "StorePivot") = nullptr;
  // The store pivot was cleared on the loaded template, from which the rig makes its copy, so the
  // clearing has to come before this call.
  HiddenCameraBeh::SetWeapon(scene.engine.Get(), "Axe");
  WeaponModel& axe = *rig.ActiveWeapon();
  ASSERT_FALSE(axe.StorePivot);
  ExpectNear(axe.RightHandPivot->GetTransform().Position(), pivot.Position(), "shown by its hand pivot");
  ExpectSameRotation(axe.RightHandPivot->GetTransform().Rotation(), pivot.Rotation());

  // An unknown name still removes the current copy, so the axe reference must not be used from
  // here on.
  HiddenCameraBeh::SetWeapon(scene.engine.Get(), "NoSuchWeapon");
  EXPECT_EQ(rig.ActiveWeapon(), nullptr) << "the old copy is gone and nothing is shown";
}

TEST(HandsTest, TheHandAnimationIndexDrivesTheAnimatorClamped) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  AnimatorController controller;
  AnimatorParameter parameter;
  // The value is written and read back under this name, so it has to match the one the component
  // uses.
  parameter.name = "animationIndex";
  parameter.type = AnimatorParameterType::Int;
  controller.parameters.push_back(parameter);
  SceneObject* hands = SceneObject::Create(engine.Get(), "Hands");
  auto* animator = hands->AddComponent<Animator>();
  animator->controller = &controller;
  auto* a = hands->AddComponent<Handanimation>();
  a->anim = animator;
  // The range is 0 to 14 inclusive: 20 comes down to 14, -3 goes up to 0 and 7 passes through. The
  // component applies the index during a step, so each case takes one.
  for (auto [index, expected] : {std::pair{20, 14}, {-3, 0}, {7, 7}}) {
    a->animationindex = index;
    engine.Step();
    EXPECT_EQ(animator->GetInteger("animationIndex"), expected) << index;
  }
}

TEST(HandsTest, AWeaponWhoseTemplateHoldsTheHandsIsRefusedNotHeldForEver) {
  // The check refuses such content before play; should it ever be played, the hands hold nothing.
  const std::filesystem::path content = std::filesystem::path(::testing::TempDir()) / "content";
  // The edit is made in a copy, which leaves the shared fixtures unchanged for the other tests.
  std::filesystem::copy(TestEngine::Fixtures() / "weapons", content, std::filesystem::copy_options::recursive);
  const std::filesystem::path pistol = content / "assets" / "Pistol.json";
  std::ifstream in(pistol);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find(R"("template": "Pistol")");
  // The search matches the exact text, spaces included. Without this stop, a reworded fixture
  // would let the test run on unaltered content.
  ASSERT_NE(at, std::string::npos) << text;
  // The Pistol asset now names the Player template. Making a player makes its hands, the hands ask
  // for their default Pistol, and that asks for another player, which would never end unless
  // refused.
  text.replace(at, std::strlen(R"("template": "Pistol")"), R"("template": "Player")");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the engine is built on the folder.
  std::ofstream(pistol) << text;

  TestEngine engine(content);
  SceneObject* player = Instantiate(*engine.Get().GetResources().LoadTemplate("Player"));
  ASSERT_NE(player, nullptr);
  // Only the nested copy is refused: the outer player is still made, with empty hands.
  EXPECT_EQ(player->GetComponentInChildren<HandsScript>()->ActiveWeapon(), nullptr);
  EXPECT_TRUE(engine.Log().Contains("A copy of \"Player\" is asked for while one is being made")) << engine.Log().Lines().size();
}
