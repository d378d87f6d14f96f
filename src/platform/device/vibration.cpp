#include "platform/device/vibration.h"

#include "platform/log.h"

namespace {
int vibrations = 0;
}

void Device::Vibrate() {
  ++vibrations;
  Log::Info("Vibrate");
}

int Device::VibrationCount() { return vibrations; }
