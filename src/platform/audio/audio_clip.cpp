#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <utility>

const std::vector<float>& AudioClip::Samples() const {
  if (_read) {
    const Reader read = std::exchange(_read, nullptr);
    _samples = read();
    // What the file gives is cut or padded to the length its header promised: sources end on time.
    _samples.resize(_frames * static_cast<std::size_t>(std::max(channels, 0)));
  }
  return _samples;
}

void AudioClip::SetSamples(std::vector<float> samples) {
  _read = nullptr;
  _samples = std::move(samples);
  _frames = channels > 0 ? _samples.size() / static_cast<std::size_t>(channels) : 0;
}

void AudioClip::ReadLater(std::size_t frames, Reader read) {
  _samples.clear();
  _frames = frames;
  _read = std::move(read);
}
