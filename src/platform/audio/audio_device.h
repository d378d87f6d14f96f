#pragma once
// The engine modules that play audio sources: SdlAudioDevice on the sound card, SilentAudioDevice
// for headless runs (no sound, but playback time still moves on, so sources end as they would).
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
  AudioVoices _voices;
};

class SilentAudioDevice : public AudioDevice {
 public:
  SilentAudioDevice() = default;

 protected:
  void AdvanceSilently(AudioVoices& voices) override;
};

class SdlAudioDevice : public AudioDevice {
 public:
  // The sound card's device, or nullptr (with a warning) when none can be opened.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;

 protected:
  void Lock() override;
  void Unlock() override;

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);
  unsigned _device = 0;
  int _sampleRate = 44100;
};
