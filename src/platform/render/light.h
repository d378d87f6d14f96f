#pragma once
// A light source of the scene; it lights while it is enabled on an active object.
#include "platform/component.h"

enum class LightType { Directional, Point, Spot };
RS_ENUM_NAMES(LightType, {"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot})

class Light : public Component {
  RS_REFLECT(Light, Component)

 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;      // point and spot
  float spotAngle = 30;  // full cone angle in degrees

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Light>& t) {
    // "type" in content names the component, so the light's kind is authored as "lightType".
    t.Field("lightType", &Light::type).Field("color", &Light::color).Field("intensity", &Light::intensity);
    t.Field("range", &Light::range).Field("spotAngle", &Light::spotAngle);
  }
};
