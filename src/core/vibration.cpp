/*
 * Drops vibration requests until SetEnabled(true) has turned the switch on.
 */
#include "core/vibration.h"

#include "platform/device/device.h"

void Vibration::Vibrate() {
  if (_enabled) Device::Vibrate();
}
