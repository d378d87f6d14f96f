#pragma once
// The engine modules that play audio sources: a backend's device on the sound card (SdlAudioDevice
// on the desktop, WebAudioDevice in the browser), SilentAudioDevice for headless runs (no sound, but
// playback time still moves on, so sources end as they would). A device plays the sources of the
// engine it is made for, while it lives; it must not outlive the engine.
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

  // How far ahead of a voice its clip is decoded: at a start, and from then on (decoding at most
  // DECODE_STEP more a frame, or four frames' worth when frames are long).
  static constexpr double START_LEAD = 0.25, LEAD = 1.0, DECODE_STEP = 0.1;

 protected:
  explicit AudioDevice(Engine& engine);
  virtual void Lock() {}
  virtual void Unlock() {}
  virtual void AdvanceSilently(AudioVoices&) {}
  // Whether what it plays is heard: only then are a clip's samples decoded from its file.
  virtual bool Heard() const { return true; }
  AudioVoices _voices;
  Engine& _engine;

 private:
  std::vector<AudioVoices::Want> _wants;
};

class SilentAudioDevice : public AudioDevice {
 public:
  explicit SilentAudioDevice(Engine& engine) : AudioDevice(engine) {}

 protected:
  void AdvanceSilently(AudioVoices& voices) override;
  bool Heard() const override { return false; }
};
