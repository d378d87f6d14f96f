#include "core/weather.h"

#include "core/events.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/scene_query.h"

RS_REGISTER(WeatherConfig)
RS_REGISTER(WeatherObject)

void WeatherConfig::ApplyPreLoad() const { GlobalEvents::WeatherUniqueId = _uniqueId; }

void WeatherConfig::Apply() const {
  if (Camera* main = Camera::Main()) main->backgroundColor = _backgroundColor;
  for (Light* light : FindObjectsOfType<Light>(true))
    if (light->type == LightType::Directional) light->color = _lightColor;
  RenderSettings& settings = RenderSettings::Current();
  settings.fog = _fog;
  settings.fogMode = FogMode::Linear;
  settings.fogColor = _fogColor;
  settings.fogStartDistance = _fogStartDistance;
  settings.fogEndDistance = _fogEndDistance;
}

void WeatherObject::Start() {
  if (_weatherUniqueId != GlobalEvents::WeatherUniqueId) GetSceneObject().SetActive(false);
}
