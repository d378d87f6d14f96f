#pragma once
// A sound: mono or stereo 32-bit float samples at a sample rate. A clip read from a WAV file in
// content knows its length from the file's header and reads its samples when a device that is
// heard first plays it, so that a sound nobody hears (every sound of a headless run) costs only
// its header.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/asset.h"

class AudioClip : public Asset {
  RS_REFLECT(AudioClip, Asset)

 public:
  int sampleRate = 44100;
  int channels = 1;

  // Interleaved: Frames() * channels of them, read from the file first if they are still there.
  const std::vector<float>& Samples() const;
  void SetSamples(std::vector<float> samples);
  // `read` gives the clip's samples when they are first asked for: `frames` frames, or nothing
  // after logging why (the clip is then silent, as long as the header said).
  using Reader = std::function<std::vector<float>()>;
  void ReadLater(std::size_t frames, Reader read);
  bool Read() const { return !_read; }

  std::size_t Frames() const { return _frames; }
  float Length() const { return sampleRate > 0 ? float(_frames) / float(sampleRate) : 0; }

 private:
  mutable std::vector<float> _samples;
  mutable Reader _read;
  std::size_t _frames = 0;
};
