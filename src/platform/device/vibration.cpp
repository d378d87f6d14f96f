/*
 * Counts each request before trying the installed rumble, and logs it when none is installed or
 * the rumble returns false.
 */
#include "platform/device/device.h"
#include "platform/log.h"

namespace {
int g_vibrations = 0;
std::function<bool()>& Rumble() {
  static std::function<bool()> rumble;
  return rumble;
}
}  // namespace

namespace Device {
void Vibrate() {
  ++g_vibrations;
  if (Rumble() && Rumble()()) return;
  Log::Info("Vibrate");
}
int VibrationCount() { return g_vibrations; }
void SetRumble(std::function<bool()> rumble) { Rumble() = std::move(rumble); }
}  // namespace Device
