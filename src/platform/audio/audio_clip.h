#pragma once
// A sound: mono or stereo 32-bit float samples at a sample rate, read from a WAV file in content.
#include <vector>

#include "platform/asset.h"

class AudioClip : public Asset {
  RS_REFLECT(AudioClip, Asset)

 public:
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved

  float Length() const {
    return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sampleRate) : 0;
  }
};
