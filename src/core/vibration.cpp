/*
 * Keeps the switch in the engine's session, off until SetEnabled turns it on; Vibrate checks it
 * before reaching the device.
 */
#include "core/vibration.h"

#include "platform/device/device.h"
#include "platform/engine.h"

namespace {
struct VibrationSwitch {
  bool enabled = false;
};
}  // namespace

bool Vibration::Enabled(Engine& engine) { return engine.Session<VibrationSwitch>().enabled; }

void Vibration::SetEnabled(Engine& engine, bool enabled) { engine.Session<VibrationSwitch>().enabled = enabled; }

void Vibration::Vibrate(Engine& engine) {
  if (Enabled(engine)) Device::Vibrate();
}
