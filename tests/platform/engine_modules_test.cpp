// The frame's modules run in one declared order, whatever order they were made in.
#include <gtest/gtest.h>

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_module.h"
#include "support/test_engine.h"

namespace {
class FakeRender : public EngineModule {
 public:
  ModuleSlot Slot() const override { return ModuleSlot::Render; }
};
// Keeps the slot it inherits, which the first test expects to be ModuleSlot::Service.
class LateService : public EngineModule {};
}  // namespace

// The engine starts with input, interface, physics and animation at places 0 to 3. Render then
// lands at 4, audio goes in before it at 4, and the service at 5, which leaves render at 6.
TEST(EngineModules, TheHostMakesThemInTheDeclaredOrderAndLaterOnesTakeTheirSlot) {
  TestEngine engine;
  Engine& e = engine.Get();
  FakeRender render;
  e.AddModule(&render);  // the render backend before the audio one, as a window might
  // Joins the engine from its own constructor: there is no AddModule call for it, yet its slot is
  // expected in the list.
  SilentAudioDevice audio(engine.Get());
  LateService service;
  e.AddModule(&service);
  std::vector<ModuleSlot> slots;
  for (EngineModule* m : e.Modules()) slots.push_back(m->Slot());
  const std::vector<ModuleSlot> expected{ModuleSlot::Input, ModuleSlot::UserInterface, ModuleSlot::Physics,
                                         ModuleSlot::Animation, ModuleSlot::Audio, ModuleSlot::Service, ModuleSlot::Render};
  EXPECT_EQ(slots, expected);
  EXPECT_NE(dynamic_cast<InputModule*>(e.Modules()[0]), nullptr);
  EXPECT_NE(dynamic_cast<UiModule*>(e.Modules()[1]), nullptr);
  EXPECT_NE(dynamic_cast<PhysicsWorld*>(e.Modules()[2]), nullptr);
  EXPECT_NE(dynamic_cast<AnimationSystem*>(e.Modules()[3]), nullptr);
  // The engine is given the addresses of locals that are destroyed before it is, so they have to
  // leave its list first.
  e.RemoveModule(&render);
  e.RemoveModule(&service);
}

namespace {
// Adds only a distinct type, so that a lookup can be tried through the base kind as well as the
// exact one.
class SpecialRender : public FakeRender {};
}  // namespace

TEST(EngineModules, AModuleIsFoundByKindAsModulesComeAndGo) {
  TestEngine engine;
  Engine& e = engine.Get();
  EXPECT_EQ(e.FindModule<FakeRender>(), nullptr);
  SpecialRender special;
  e.AddModule(&special);
  EXPECT_EQ(e.FindModule<FakeRender>(), &special) << "found through its base kind";
  EXPECT_EQ(e.FindModule<SpecialRender>(), &special);
  FakeRender plain;
  e.AddModule(&plain);
  EXPECT_EQ(e.FindModule<FakeRender>(), &special) << "the first of its kind";
  // Both modules share the Render slot and special was added first, so it hid plain until now. A
  // lookup result remembered from before this removal would still point at special.
  e.RemoveModule(&special);
  EXPECT_EQ(e.FindModule<FakeRender>(), &plain);
  EXPECT_EQ(e.FindModule<SpecialRender>(), nullptr);
  e.RemoveModule(&plain);
  EXPECT_EQ(e.FindModule<FakeRender>(), nullptr);
  EXPECT_EQ(e.FindModule<LateService>(), nullptr);
  EXPECT_NE(e.FindModule<PhysicsWorld>(), nullptr);
}

namespace {
// Counts its stages; its first render makes a service (which lands before it in the order) and
// removes another module, as a renderer's first frame makes the render settings.
class CountingRender : public FakeRender {
 public:
  explicit CountingRender(Engine& engine) : _engine(engine) {}
  EngineModule* removeOnFirstRender = nullptr;
  int renders = 0;
  // Owned here, while the engine's list holds only the plain pointer passed to AddModule.
  std::unique_ptr<LateService> made;
  void Render() override {
    // Only the first call changes the module list; later ones just count.
    if (++renders == 1) {
      made = std::make_unique<LateService>();
      _engine.AddModule(made.get());
      if (removeOnFirstRender) _engine.RemoveModule(removeOnFirstRender);
    }
  }
  // A destructor's body runs before the members are destroyed, so the service leaves the engine's
  // list before it is freed. The engine must therefore outlive this object.
  ~CountingRender() override {
    if (made) _engine.RemoveModule(made.get());
  }

 private:
  Engine& _engine;
};
}  // namespace

// The list is changed while it is being walked. A module inserted before the running one pushes it
// a place later, where a plain index would run it again; a removal before it pulls the next one
// forward, where it would be skipped. In its first render, first does both, while second only
// inserts, so there the shift isn't cancelled out.
TEST(EngineModules, AModuleMadeOrRemovedDuringAStageMakesNoOtherRunTwiceOrBeSkipped) {
  TestEngine engine;
  Engine& e = engine.Get();
  CountingRender first(e), second(e);
  LateService removed;
  e.AddModule(&removed);
  e.AddModule(&first);
  e.AddModule(&second);
  first.removeOnFirstRender = &removed;
  engine.Step();
  EXPECT_EQ(first.renders, 1) << "the module that made a service before itself renders once";
  EXPECT_EQ(second.renders, 1) << "and the one after it is not skipped";
  // Two more steps on a list that no longer changes: 1 + 2 = 3 renders each.
  engine.Step(2);
  EXPECT_EQ(first.renders, 3);
  EXPECT_EQ(second.renders, 3);
  e.RemoveModule(&second);
  e.RemoveModule(&first);
}
