#pragma once
// An authors' tool placed in a level scene so that the level can be played on its own: it starts
// the game's managers and can switch on the level's fog.
#include "platform/component.h"

class TestLevelLauncher : public Component {
  RS_REFLECT(TestLevelLauncher, Component)

 public:
  void Start() override;
  // Linear fog from 30 to 50 units in the colour (16, 143, 173).
  void SetupFog();

  static void Reflect(TypeBuilder<TestLevelLauncher>& t) { t.Field("fog", &TestLevelLauncher::_fog); }

 private:
  bool _fog = false;  // authored: switch the fog on when the level starts
};
