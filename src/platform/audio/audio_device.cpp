#include "platform/audio/audio_device.h"

#include "platform/time.h"

AudioDevice::AudioDevice() {
  if (Engine::Exists()) Engine::Current().AddModule(this);
}

AudioDevice::~AudioDevice() {
  if (Engine::Exists()) Engine::Current().RemoveModule(this);
}

void AudioDevice::Play(AudioSource& source) {
  // Read here, on the game's thread, not by the sound card's thread in the middle of mixing.
  if (Heard() && source.clip) source.clip->Samples();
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
  Unlock();
}

std::size_t AudioDevice::VoiceCount() {
  Lock();
  const std::size_t n = _voices.Count();
  Unlock();
  return n;
}

// Sound runs in real time, whatever the game's time scale.
void SilentAudioDevice::AdvanceSilently(AudioVoices& voices) { voices.Advance(Time::UnscaledDeltaTime()); }
