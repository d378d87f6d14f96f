/*
 * Free functions that pass straight through to the clock of the engine they are given, without
 * caching. SetTimeScale is the sole writer here.
 */
#include "platform/time.h"

#include "platform/engine.h"

namespace Time {
float DeltaTime(const Engine& engine) { return engine.GetClock().deltaTime; }
float UnscaledDeltaTime(const Engine& engine) { return engine.GetClock().unscaledDeltaTime; }
float TimeScale(const Engine& engine) { return engine.GetClock().timeScale; }
// A negative scale is stored as 0, so -0.5 pauses rather than rewinds. The current deltaTime is
// not recomputed here.
void SetTimeScale(Engine& engine, float scale) { engine.GetClock().timeScale = scale < 0 ? 0 : scale; }
// Floats near 131072 s are 1/64 s apart; use GameTimeAsDouble for long runs.
float GameTime(const Engine& engine) { return static_cast<float>(engine.GetClock().gameTime); }
double GameTimeAsDouble(const Engine& engine) { return engine.GetClock().gameTime; }
double RealtimeSinceStartup(const Engine& engine) { return engine.GetClock().realTime; }
std::uint64_t FrameCount(const Engine& engine) { return engine.GetClock().frameCount; }
float FixedDeltaTime(const Engine& engine) { return engine.GetClock().fixedDeltaTime; }

}  // namespace Time
