#pragma once
// The desktop's sound card through SDL: its callback mixes the voices on SDL's audio thread.
#include <memory>

#include "platform/audio/audio_device.h"

class SdlAudioDevice : public AudioDevice {
 public:
  // The sound card's device, or nullptr (with a warning) when none can be opened.
  static std::unique_ptr<SdlAudioDevice> Open(Engine& engine);
  ~SdlAudioDevice() override;

 protected:
  void Lock() override;
  void Unlock() override;

 private:
  explicit SdlAudioDevice(Engine& engine) : AudioDevice(engine) {}
  static void Callback(void* self, unsigned char* stream, int bytes);
  unsigned _device = 0;
  int _sampleRate = 44100;
};
