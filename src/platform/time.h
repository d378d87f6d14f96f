#pragma once
// The frame clock of an engine. Game time is frame time scaled by the global time scale;
// real time is not scaled (on the headless clock it is simulated too, so runs repeat exactly).
#include <cstdint>

class Engine;

namespace Time {
float DeltaTime(const Engine& engine);           // game seconds of this frame
float UnscaledDeltaTime(const Engine& engine);   // real seconds of this frame
float TimeScale(const Engine& engine);
void SetTimeScale(Engine& engine, float scale);
float GameTime(const Engine& engine);            // game seconds since start-up
double GameTimeAsDouble(const Engine& engine);
double RealtimeSinceStartup(const Engine& engine);
std::uint64_t FrameCount(const Engine& engine);
float FixedDeltaTime(const Engine& engine);      // the physics step, in game seconds
}  // namespace Time

// The state behind Time; one per engine.
struct Clock {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double gameTime = 0;
  double realTime = 0;
  std::uint64_t frameCount = 0;
  float fixedDeltaTime = 0.02f;
  double fixedAccumulator = 0;
};
