/*
 * Applies a weather in two steps. ApplyPreLoad puts its id on the event bus, where each
 * WeatherObject compares it with its own in Start, so the id must be set before those objects
 * start. Apply changes the camera, lights and render settings present when it is called, so it has
 * to follow the loading of the level's scene.
 */
#include "core/weather.h"

#include "core/events.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/scene_query.h"

void WeatherConfig::ApplyPreLoad() const { GlobalEvents::Of(GetEngine()).WeatherUniqueId = _uniqueId; }

void WeatherConfig::Apply() const {
  Engine& engine = GetEngine();
  if (Camera* main = Camera::Main(engine)) {
    main->backgroundColor = _backgroundColor;
    // Other clear modes are left as they are.
    if (main->clearFlags == CameraClearFlags::SolidColor) main->clearFlags = CameraClearFlags::Sky;
  }
  for (Light* light : FindObjectsOfType<Light>(engine, true))
    if (light->type == LightType::Directional) light->color = _lightColor;
  RenderSettings& settings = engine.Service<RenderSettings>();
  // The ambient light is the sky's, paled toward white: a blue day casts cool shade, a dusk warm.
  const Color& sky = _backgroundColor;
  // Sky channels from 0 to 1 map to 0.45 to 0.75; the default sky (0.5, 0.7, 0.9) gives (0.6,
  // 0.66, 0.72).
  settings.ambientLight = Color(0.45f + 0.3f * sky.r, 0.45f + 0.3f * sky.g, 0.45f + 0.3f * sky.b);
  settings.fog = _fog;
  settings.fogMode = FogMode::Linear;
  settings.fogColor = _fogColor;
  settings.fogStartDistance = _fogStartDistance;
  settings.fogEndDistance = _fogEndDistance;
}

void WeatherObject::Start() {
  if (_weatherUniqueId != GlobalEvents::Of(GetEngine()).WeatherUniqueId) GetSceneObject().SetActive(false);
}
