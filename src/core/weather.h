#pragma once
// The weather of a level: sky colour, light colour, linear fog, and objects that exist only in that
// weather.
#include <string>

#include "platform/asset.h"
#include "platform/component.h"

class WeatherConfig : public Asset {
  RS_REFLECT(WeatherConfig, Asset)

 public:
  // Announces this weather before the level scene is replaced.
  void ApplyPreLoad() const;
  // Colours the main camera's background and every directional light, gives the camera the sky's
  // gradient, lights the scene's ambient from the sky, and sets the scene's fog (switched off when
  // the weather has none).
  void Apply() const;

  const std::string& UniqueId() const { return _uniqueId; }
  const Color& BackgroundColor() const { return _backgroundColor; }

  static void Reflect(TypeBuilder<WeatherConfig>& t) {
    t.Field("_backgroundColor", &WeatherConfig::_backgroundColor).Field("_lightColor", &WeatherConfig::_lightColor);
    t.Field("_uniqueId", &WeatherConfig::_uniqueId);
    t.Field("_fog", &WeatherConfig::_fog).Field("_fogColor", &WeatherConfig::_fogColor);
    t.Field("_fogStartDistance", &WeatherConfig::_fogStartDistance).Field("_fogEndDistance", &WeatherConfig::_fogEndDistance);
  }

 private:
  Color _backgroundColor{0.5f, 0.7f, 0.9f, 1};
  Color _lightColor{1, 1, 1, 1};
  std::string _uniqueId;
  bool _fog = false;
  Color _fogColor{0.5f, 0.5f, 0.5f, 1};
  float _fogStartDistance = 30;
  float _fogEndDistance = 90;
};

// On an object that belongs to one weather only: it switches itself off in any other.
class WeatherObject : public Component {
  RS_REFLECT(WeatherObject, Component)

 public:
  void Start() override;
  const std::string& WeatherUniqueId() const { return _weatherUniqueId; }

  static void Reflect(TypeBuilder<WeatherObject>& t) { t.Field("_weatherUniqueId", &WeatherObject::_weatherUniqueId); }

 private:
  std::string _weatherUniqueId;
};
