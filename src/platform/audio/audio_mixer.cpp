/*
 * Finds parameters by a linear scan in which the first matching name wins, and turns the decibel
 * volume into a linear factor.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>

bool AudioMixer::SetFloat(std::string_view name, float value) {
  for (ExposedParameter& p : _exposedParameters)
    if (p.name == name) {
      p.value = value;
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  for (const ExposedParameter& p : _exposedParameters)
    if (p.name == name) {
      value = p.value;
      return true;
    }
  return false;
}

float AudioMixer::Gain() const {
  float db = 0;
  if (!GetFloat("volume", db)) return 1;
  if (db <= -80) return 0;
  // -20 dB gives 10^-1 = 0.1.
  return std::pow(10.0f, db / 20.0f);
}
