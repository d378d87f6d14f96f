// The order of a frame's posing: each controller poses its bones with the stages that work on its
// pose right around it, and the stages of no controller come before and after everything else.
#include "platform/animation/animation_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "support/test_engine.h"

namespace {
// An arm pose no clip of the test controller gives.
const Quaternion UNPOSED = Math::Euler({0, 0, -45});

struct Rig {
  Transform* arm;
  Animator* animator;
};

Rig MakeRig(Engine& engine, const std::string& name) {
  SceneObject* root = SceneObject::Create(engine, name);
  SceneObject* arm = SceneObject::Create(engine, "Arm", &root->GetTransform());
  SceneObject::Create(engine, "Hand", &arm->GetTransform());
  auto* animator = root->AddComponent<Animator>();
  animator->controller = engine.GetResources().LoadAsset<AnimatorController>("TestCharacterController");
  return {&arm->GetTransform(), animator};
}

bool Posed(const Rig& r) { return std::abs(glm::dot(r.arm->LocalRotation(), UNPOSED)) < 0.9999f; }
void Unpose(const Rig& a, const Rig& b) {
  for (const Rig* r : {&a, &b}) r->arm->SetLocalRotation(UNPOSED);
}

// A stage that notes, at each word, which of the two rigs its controller has posed in this frame.
struct Watcher : PoseStage {
  Watcher(std::string name, const Animator* posed, const Rig& a, const Rig& b, std::vector<std::string>& log)
      : name(std::move(name)), posed(posed), a(a), b(b), log(log) {}
  void BeforeAnimation() override {
    if (before) before();
    Note("before");
  }
  void AfterAnimation() override { Note("after"); }
  const Animator* PosedAnimator() const override { return posed; }
  void Note(const char* word) {
    log.push_back(name + " " + word + ": " + (Posed(a) ? "A" : "-") + (Posed(b) ? "B" : "-"));
  }
  std::string name;
  const Animator* posed;
  const Rig &a, &b;
  std::vector<std::string>& log;
  std::function<void()> before;
};

std::filesystem::path Content() { return TestEngine::Fixtures() / "animation"; }
}  // namespace

TEST(AnimationSystem, EachControllerIsPosedWithItsOwnStagesAroundIt) {
  TestEngine engine(Content());
  const Rig a = MakeRig(engine.Get(), "A"), b = MakeRig(engine.Get(), "B");
  std::vector<std::string> log;
  Watcher free("free", nullptr, a, b, log), ofB("of B", b.animator, a, b, log), ofA("of A", a.animator, a, b, log);
  // The stage of no controller comes first and lifts both arms out of any pose.
  free.before = [&] { Unpose(a, b); };
  AnimationSystem& animation = AnimationSystem::Of(engine.Get());
  for (PoseStage* s : {static_cast<PoseStage*>(&free), static_cast<PoseStage*>(&ofB), static_cast<PoseStage*>(&ofA)})
    animation.Add(s);
  engine.Step();
  const std::vector<std::string> expected = {
      "free before: --", "of A before: --", "of A after: A-", "of B before: A-", "of B after: AB", "free after: AB",
  };
  EXPECT_EQ(log, expected) << "A's stage sees A posed and B not yet: the controllers' own order decides";
  for (PoseStage* s : {static_cast<PoseStage*>(&free), static_cast<PoseStage*>(&ofB), static_cast<PoseStage*>(&ofA)})
    animation.Remove(s);
}

TEST(AnimationSystem, AStageRemovedByAHookIsPassedByAndOneAddedStartsNextFrame) {
  TestEngine engine(Content());
  const Rig a = MakeRig(engine.Get(), "A"), b = MakeRig(engine.Get(), "B");
  std::vector<std::string> log;
  Watcher ofA("of A", a.animator, a, b, log), ofB("of B", b.animator, a, b, log), late("late", nullptr, a, b, log);
  AnimationSystem& animation = AnimationSystem::Of(engine.Get());
  animation.Add(&ofA);
  animation.Add(&ofB);
  ofA.before = [&] {
    Unpose(a, b);
    animation.Remove(&ofB);
    animation.Add(&late);
    ofA.before = nullptr;
  };
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"of A before: --", "of A after: A-"}));
  log.clear();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late before: AB", "of A before: AB", "of A after: AB", "late after: AB"}))
      << "the late stage from this frame on; the arms keep last frame's pose until posed again";
  animation.Remove(&ofA);
  animation.Remove(&late);
}
