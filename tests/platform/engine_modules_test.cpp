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
class LateService : public EngineModule {};
}  // namespace

TEST(EngineModules, TheHostMakesThemInTheDeclaredOrderAndLaterOnesTakeTheirSlot) {
  TestEngine engine;
  Engine& e = engine.Get();
  FakeRender render;
  e.AddModule(&render);  // the render backend before the audio one, as a window might
  SilentAudioDevice audio;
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
  e.RemoveModule(&render);
  e.RemoveModule(&service);
}

namespace {
// An interface that modules may carry beside EngineModule: found by a cross-cast.
class Pinger {
 public:
  virtual ~Pinger() = default;
  virtual int Ping() const = 0;
};
class PingModule : public EngineModule, public Pinger {
 public:
  explicit PingModule(int n) : _n(n) {}
  int Ping() const override { return _n; }

 private:
  int _n;
};
}  // namespace

TEST(EngineModules, FindingAModuleFollowsModulesComingAndGoing) {
  TestEngine engine;
  Engine& e = engine.Get();
  EXPECT_EQ(e.FindModule<Pinger>(), nullptr);  // asked before there is one: remembered as absent...
  PingModule first(1), second(2);
  e.AddModule(&first);  // ...until one comes
  ASSERT_NE(e.FindModule<Pinger>(), nullptr);
  EXPECT_EQ(e.FindModule<Pinger>()->Ping(), 1);
  EXPECT_EQ(e.FindModule<PingModule>(), &first);
  e.AddModule(&second);  // the first one added still answers
  EXPECT_EQ(e.FindModule<Pinger>()->Ping(), 1);
  e.RemoveModule(&first);
  EXPECT_EQ(e.FindModule<Pinger>()->Ping(), 2);
  EXPECT_EQ(e.FindModule<PingModule>(), &second);
  e.RemoveModule(&second);
  EXPECT_EQ(e.FindModule<Pinger>(), nullptr);
  EXPECT_EQ(e.FindModule<PingModule>(), nullptr);
  EXPECT_NE(e.FindModule<PhysicsWorld>(), nullptr);
}
