#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <utility>

void AudioClip::SetSamples(std::vector<float> samples) {
  _open = nullptr;
  _decoder.reset();
  _samples = std::move(samples);
  const std::size_t frames = channels > 0 ? _samples.size() / static_cast<std::size_t>(channels) : 0;
  _frames.store(frames, std::memory_order_release);
  _decoded.store(frames, std::memory_order_release);
  _pending.store(false, std::memory_order_release);
}

void AudioClip::DecodeLater(std::size_t frames, Opener open) {
  _samples.clear();
  _decoder.reset();
  _open = std::move(open);
  _decoded.store(0, std::memory_order_release);
  _frames.store(frames, std::memory_order_release);
  // Last: a voice that waited on the stand-in reads the clip's rate, channels and length after this.
  _pending.store(false, std::memory_order_release);
}

void AudioClip::AwaitFile() {
  SetSamples({});
  _pending.store(true, std::memory_order_release);
}

void AudioClip::TakeOver(AudioClip& loaded) {
  sampleRate = loaded.sampleRate;
  channels = loaded.channels;
  if (loaded._open) DecodeLater(loaded.Frames(), std::exchange(loaded._open, nullptr));
  else SetSamples(std::exchange(loaded._samples, {}));
  loaded.SetSamples({});
}

void AudioClip::DecodeTo(std::size_t frames) const {
  const std::size_t total = Frames();
  std::size_t done = _decoded.load(std::memory_order_relaxed);
  frames = std::min(frames, total);
  if (done >= frames) return;
  const auto width = static_cast<std::size_t>(std::max(channels, 1));
  // Sized once for the whole clip, so that what is decoded never moves under a voice mixing it.
  if (_samples.empty()) _samples.assign(total * width, 0.0f);
  if (_open) _decoder = std::exchange(_open, nullptr)();
  while (_decoder && done < frames) {
    const std::size_t got = _decoder->Decode(_samples.data() + done * width, frames - done);
    if (got == 0) _decoder.reset();
    done += got;
  }
  // A decoder that is gone gives nothing more: the rest stays silent.
  if (!_decoder) done = total;
  else if (done == total) _decoder.reset();
  _decoded.store(done, std::memory_order_release);
}

const std::vector<float>& AudioClip::Samples() const {
  DecodeTo(Frames());
  return _samples;
}
