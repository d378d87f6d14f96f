// The battle scene the frame benchmarks measure, natively and in the browser: characters of the
// shipped content running at the player, the registry's systems, animation, ragdoll blending and
// physics, a few arrows in flight and a log swinging down. The battle is warmed up until physics
// has stepped and every character stands where it was put, then a third of them are thrown down;
// the scene is handed over as they fall.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

class FlyingBullet;

struct Battle {
  static constexpr float FRAME = 1.0f / 60;

  LogCapture quiet;
  Engine engine;
  int characters;
  int warmUpFrames = 0;
  FlyingBullet* dipper = nullptr;  // a thrown axe that can run the slow-motion dips

  explicit Battle(int count);
  bool AllInPlace();
  // Every launched arrow still flying.
  int InFlight();
  // One line of what the scene holds: characters, arrows, bodies, pairs and the warm-up.
  std::string Scene();
};
