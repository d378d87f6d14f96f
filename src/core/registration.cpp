/*
 * Adds this layer's two component types and its one asset type to the engine's type registry.
 */
#include "core/registration.h"

#include "core/timers.h"
#include "core/weather.h"
#include "platform/content/resources.h"
#include "platform/engine.h"

void RegisterCore(Engine& engine) {
  engine.GetResources().Types().Add<Coroutines, WeatherConfig, WeatherObject>();
}
