#pragma once
// A mixer channel (music, effects) with exposed parameters such as "volume" in decibels. Mixers
// exist without an audio device, so headless runs keep the same state.
#include <string>
#include <vector>

#include "platform/asset.h"

class AudioMixer : public Asset {
  RS_REFLECT(AudioMixer, Asset)

 public:
  struct ExposedParameter {
    RS_RECORD(ExposedParameter)
    std::string name;
    float value = 0;
    static void Reflect(TypeBuilder<ExposedParameter>& t) {
      t.Field("name", &ExposedParameter::name).Field("value", &ExposedParameter::value);
    }
  };

  // False when the mixer exposes no parameter of that name.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Linear gain of the "volume" parameter (decibels): 1 at 0 dB, 0 at -80 dB and below.
  float Gain() const;

  static void Reflect(TypeBuilder<AudioMixer>& t) { t.Field("exposedParameters", &AudioMixer::_exposedParameters); }

 private:
  std::vector<ExposedParameter> _exposedParameters{{"volume", 0}};
};
