#pragma once
// The device's vibration motor. Desktop and headless runs have none: a vibration is logged and
// counted, so tests and the bot can see that one was asked for.
namespace Device {
void Vibrate();
// Vibrations asked for since start-up.
int VibrationCount();
}  // namespace Device
