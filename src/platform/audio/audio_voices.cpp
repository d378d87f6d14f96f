/*
 * Keeps a list of voices and adds their samples into an output buffer. Start and Stop edit the
 * list, Sync passes state between voices and their live sources, Wanted lists how far clips need
 * decoding, and Mix and Advance move positions on through Step. Step only marks a finished voice
 * as ended; Sync removes it later, once the final playback time is back in its source.
 */
#include "platform/audio/audio_voices.h"

#include <algorithm>
#include <cmath>

namespace {
float GainOf(const AudioSource& s) {
  const float mixer = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->Gain() : 1.0f;
  return std::max(0.0f, s.volume) * mixer;
}
}  // namespace

void AudioVoices::Start(const AudioSource& source) {
  // Drops the source's earlier voice, so a source has at most one and a replay begins at frame 0.
  Stop(source);
  const AudioClip* clip = source.clip;
  if (!clip || (clip->Frames() == 0 && !clip->Pending())) return;
  _voices.push_back({source.Id(), clip, 0, GainOf(source), source.loop, false, ++_started});
}

void AudioVoices::Stop(const AudioSource& source) {
  std::erase_if(_voices, [&](const Voice& v) { return v.source == source.Id(); });
}

void AudioVoices::Sync() {
  std::erase_if(_voices, [](Voice& v) {
    auto* source = static_cast<AudioSource*>(Object::Find(v.source));
    if (!source || source->clip != v.clip) return true;
    // Written before the check below, since IsPlaying compares this time with the clip's length.
    source->playbackTime = v.clip->Pending() ? 0 : v.position / double(v.clip->sampleRate);
    if (v.ended || !source->IsPlaying()) return true;
    v.gain = GainOf(*source);
    v.loop = source->loop;
    return false;
  });
}

void AudioVoices::Wanted(double seconds, double most, std::vector<Want>& wants) const {
  wants.clear();
  for (const Voice& v : _voices) {
    const AudioClip& c = *v.clip;
    if (v.ended || c.Pending() || c.Read()) continue;
    // Clips decode from their start, so a loop about to wrap finds its beginning there already.
    const double rate = c.sampleRate, decoded = double(c.Decoded());
    // At 44100 Hz, position 0 and nothing decoded, 2 seconds with a most of 0.5 gives min(88200,
    // 22050) = 22050 frames.
    const double ahead = std::min(v.position + seconds * rate, decoded + most * rate);
    if (ahead > decoded) wants.push_back({&c, static_cast<std::size_t>(std::ceil(ahead))});
  }
}

void AudioVoices::Step(Voice& v, double frames) {
  const double length = double(v.clip->Frames());
  // A clip still awaiting its file starts from the beginning when it comes.
  if (length == 0) return;
  v.position += frames;
  if (v.position < length) return;
  // Keeps the overshoot: 1003 in a clip of 1000 frames goes on at 3.
  if (v.loop) v.position = std::fmod(v.position, length);
  else {
    v.position = length;
    v.ended = true;
  }
}

void AudioVoices::Mix(float* out, int frames, int sampleRate) {
  for (Voice& v : _voices) {
    const AudioClip& c = *v.clip;
    // A clip that has arrived but is not decoded yet is heard from its start once it is.
    if (v.ended || c.Pending() || c.Decoded() == 0) continue;
    // Clip frames per output frame: 22050 Hz on a 44100 Hz device steps by 0.5, so each clip frame
    // is heard twice.
    const double rate = double(c.sampleRate) / double(sampleRate);
    if (v.gain <= 0) {
      // A muted voice still moves on, so it is in the right place when its gain returns.
      Step(v, double(frames) * rate);
      continue;
    }
    const float* samples = c.Data();
    const std::size_t decoded = c.Decoded(), width = std::size_t(c.channels);
    for (int i = 0; i < frames && !v.ended; ++i) {
      const auto frame = std::size_t(v.position);
      if (frame < decoded) {
        const float left = samples[frame * width];
        const float right = width > 1 ? samples[frame * width + 1] : left;
        out[2 * i] += left * v.gain;
        out[2 * i + 1] += right * v.gain;
      }
      Step(v, rate);
    }
  }
}

void AudioVoices::Advance(double seconds) {
  for (Voice& v : _voices)
    if (!v.ended && !v.clip->Pending()) Step(v, seconds * v.clip->sampleRate);
}
