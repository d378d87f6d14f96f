#pragma once
// Scene-wide look: fog, ambient light and the sun's shadow. One per engine; the game sets it, the
// renderer reads it.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/type_info.h"

enum class FogMode { Linear };
RS_ENUM_NAMES(FogMode, {"Linear", FogMode::Linear})

class RenderSettings : public EngineModule {
 public:
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  // Light from the sky on surfaces facing up; those facing down get it times the ground's tint.
  Color ambientLight{0.55f, 0.58f, 0.65f, 1};
  Color ambientGroundTint{0.62f, 0.56f, 0.5f, 1};

  // The first directional light casts shadows over the main camera's view up to this distance.
  bool shadows = true;
  float shadowDistance = 40;
  float shadowStrength = 0.7f;  // 1: no light at all in the shadow
  int shadowMapSize = 1024;

  static RenderSettings& Of(Engine& engine) { return engine.Service<RenderSettings>(); }
};
