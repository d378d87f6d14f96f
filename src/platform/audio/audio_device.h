#pragma once
// The engine modules that play audio sources: a backend's device on the sound card (SdlAudioDevice
// on the desktop, WebAudioDevice in the browser), SilentAudioDevice for headless runs (no sound, but
// playback time still moves on, so sources end as they would).
#include <memory>

#include "platform/audio/audio_voices.h"
#include "platform/engine.h"

class AudioDevice : public EngineModule, public AudioBackend {
 public:
  ~AudioDevice() override;
  ModuleSlot Slot() const override { return ModuleSlot::Audio; }
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void EndOfFrame() override;
  std::size_t VoiceCount();

 protected:
  AudioDevice();
  virtual void Lock() {}
  virtual void Unlock() {}
  virtual void AdvanceSilently(AudioVoices&) {}
  // Whether what it plays is heard: only then are a clip's samples read from its file.
  virtual bool Heard() const { return true; }
  AudioVoices _voices;
};

class SilentAudioDevice : public AudioDevice {
 public:
  SilentAudioDevice() = default;

 protected:
  void AdvanceSilently(AudioVoices& voices) override;
  bool Heard() const override { return false; }
};
