/*
 * Reads the current engine's clock, fetched anew on each call, so no reference to it is kept
 * between calls; only the time scale can be set.
 */
#include "platform/time.h"

#include "platform/engine.h"

namespace {
Clock& C() { return Engine::Current().GetClock(); }
}  // namespace

namespace Time {
float DeltaTime() { return C().deltaTime; }
float UnscaledDeltaTime() { return C().unscaledDeltaTime; }
float TimeScale() { return C().timeScale; }
// A negative scale becomes 0: -0.5 is stored as 0.
void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float GameTime() { return static_cast<float>(C().gameTime); }
double GameTimeAsDouble() { return C().gameTime; }
double RealtimeSinceStartup() { return C().realTime; }
std::uint64_t FrameCount() { return C().frameCount; }
float FixedDeltaTime() { return C().fixedDeltaTime; }
}  // namespace Time
