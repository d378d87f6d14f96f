#pragma once
// Scene-wide look: fog and ambient light. One per engine; the game sets it, the renderer reads it.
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
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};

  static RenderSettings& Current() { return Engine::Current().Service<RenderSettings>(); }
};
