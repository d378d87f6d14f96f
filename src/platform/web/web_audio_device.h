#pragma once
// The browser's sound: a Web Audio context whose AudioWorklet (web/audio_worklet.js) mixes on the
// browser's audio thread, so a slow frame on the page never makes the sound stutter. The game's
// thread keeps the voices (and decodes their clips ahead of them) as every device does and tells the
// mixer what plays: each clip's samples as they are decoded, the list of voices whenever it changes,
// and all of the list again whenever the mixer starts running.
// Browsers start sound only from a person's gesture, so the context waits for the first tap (or
// key); until then the voices move on silently, as in a headless run. A page that goes away
// suspends the context, and its return resumes it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/object.h"

class WebAudioDevice : public AudioDevice {
 public:
  // The page's audio device, or nullptr (with a notice on the page) when the browser has no Web Audio.
  static std::unique_ptr<WebAudioDevice> Open(Engine& engine);
  ~WebAudioDevice() override;

  void EndOfFrame() override;
  // While away the context is suspended; on the return it runs again if the player had started it.
  void SetAway(bool away);

 protected:
  // The voices move on in real time here whether or not the mixer runs: they are the clock of
  // what plays, which the mixer follows.
  void AdvanceSilently(AudioVoices& voices) override;

 private:
  explicit WebAudioDevice(Engine& engine) : AudioDevice(engine) {}
  void TellMixer();

  struct Told {
    std::uint32_t serial;
    float gain;
    bool loop;
    bool operator==(const Told&) const = default;
  };
  std::vector<Told> _told;        // the voices the mixer was last told of
  std::vector<Told> _playing;     // this frame's, kept to reuse its room
  // A clip the mixer holds: at which length, and how many of its frames it has been sent.
  struct SentClip {
    ObjectId id;
    std::size_t frames;
    std::size_t sent;
  };
  std::vector<SentClip> _clips;
  bool _mixing = false;           // the mixer runs and knows what plays
};
