#include "platform/audio/audio_device.h"

#include <algorithm>

#include "platform/time.h"

AudioDevice::AudioDevice(Engine& engine) : _engine(engine) { _engine.AddModule(this); }

AudioDevice::~AudioDevice() { _engine.RemoveModule(this); }

void AudioDevice::Play(AudioSource& source) {
  // Decoded here, on the game's thread, not by the sound card's thread in the middle of mixing.
  if (Heard() && source.clip) source.clip->DecodeTo(static_cast<std::size_t>(START_LEAD * source.clip->sampleRate));
  Lock();
  _voices.Start(source);
  Unlock();
}

void AudioDevice::Stop(AudioSource& source) {
  Lock();
  _voices.Stop(source);
  Unlock();
}

void AudioDevice::EndOfFrame() {
  Lock();
  AdvanceSilently(_voices);
  _voices.Sync();
  if (Heard()) _voices.Wanted(LEAD, std::max(DECODE_STEP, 4.0 * Time::UnscaledDeltaTime(_engine)), _wants);
  Unlock();
  // Outside the lock: the device mixes what is decoded already while more is.
  for (const AudioVoices::Want& w : _wants) w.clip->DecodeTo(w.frames);
  _wants.clear();
}

std::size_t AudioDevice::VoiceCount() {
  Lock();
  const std::size_t n = _voices.Count();
  Unlock();
  return n;
}

// Sound runs in real time, whatever the game's time scale.
void SilentAudioDevice::AdvanceSilently(AudioVoices& voices) { voices.Advance(Time::UnscaledDeltaTime(_engine)); }
