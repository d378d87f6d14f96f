/*
 * Keeps a list of voices that Start appends to and that Mix or Advance moves on through Step.
 * Those two only mark a voice as ended; Sync later writes its position back to the source and
 * erases it. Sources are held by id, so one that is gone is noticed there.
 */
#include "platform/audio/audio_voices.h"

#include <algorithm>
#include <cmath>

namespace {
float GainOf(const AudioSource& s) {
  const float mixer = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->Gain() : 1.0f;
  return std::max(0.0f, s.volume) * mixer;
}
std::size_t FramesOf(const AudioClip& c) { return c.Frames(); }
}  // namespace

void AudioVoices::Start(const AudioSource& source) {
  // Starting a source again replaces its voice, so it never has two.
  Stop(source);
  if (!source.clip || FramesOf(*source.clip) == 0) return;
  _voices.push_back({source.Id(), source.clip, 0, GainOf(source), source.loop, false});
}

void AudioVoices::Stop(const AudioSource& source) {
  std::erase_if(_voices, [&](const Voice& v) { return v.source == source.Id(); });
}

void AudioVoices::Sync() {
  std::erase_if(_voices, [](Voice& v) {
    auto* source = static_cast<AudioSource*>(Object::Find(v.source));
    if (!source || source->clip != v.clip) return true;
    source->playbackTime = v.position / double(v.clip->sampleRate);
    if (v.ended || !source->IsPlaying()) return true;
    v.gain = GainOf(*source);
    v.loop = source->loop;
    return false;
  });
}

void AudioVoices::Step(Voice& v, double frames) {
  const double length = double(FramesOf(*v.clip));
  v.position += frames;
  if (v.position < length) return;
  // Keeps the overshoot: position 105 in a clip of 100 frames goes on at 5.
  if (v.loop) v.position = std::fmod(v.position, length);
  else {
    v.position = length;
    v.ended = true;
  }
}

void AudioVoices::Mix(float* out, int frames, int sampleRate) {
  for (Voice& v : _voices) {
    if (v.ended || v.gain <= 0) {
      // A muted voice still moves on, so it is in the right place when its gain returns.
      if (!v.ended) Step(v, double(frames) * v.clip->sampleRate / sampleRate);
      continue;
    }
    const AudioClip& c = *v.clip;
    const std::vector<float>& samples = c.Samples();
    // Clip frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so each frame is used twice.
    const double rate = double(c.sampleRate) / double(sampleRate);
    for (int i = 0; i < frames && !v.ended; ++i) {
      const auto frame = std::size_t(v.position);
      const float left = samples[frame * std::size_t(c.channels)];
      const float right = c.channels > 1 ? samples[frame * std::size_t(c.channels) + 1] : left;
      out[2 * i] += left * v.gain;
      out[2 * i + 1] += right * v.gain;
      Step(v, rate);
    }
  }
}

void AudioVoices::Advance(double seconds) {
  for (Voice& v : _voices)
    if (!v.ended) Step(v, seconds * v.clip->sampleRate);
}
