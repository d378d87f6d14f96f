#pragma once
// The browser's sound: a Web Audio context whose script node pulls the mixed voices on the page's
// main thread. Browsers start sound only from a person's gesture, so the context waits for the
// first tap (or key); until then the voices move on silently, as in a headless run.
#include <memory>

#include "platform/audio/audio_device.h"

class WebAudioDevice : public AudioDevice {
 public:
  // The page's audio device, or nullptr (with a notice on the page) when the browser has no Web Audio.
  static std::unique_ptr<WebAudioDevice> Open();
  ~WebAudioDevice() override;

  // Called by the script node: `frames` stereo frames at the context's rate into `out`.
  void Mix(float* out, int frames);

 protected:
  void AdvanceSilently(AudioVoices& voices) override;

 private:
  WebAudioDevice() = default;
  int _sampleRate = 44100;
};
