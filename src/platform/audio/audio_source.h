#pragma once
// Plays a clip through a mixer. Without an audio device the source still keeps its state, so the
// game (and tests) can see what would be heard.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/component.h"

class AudioSource : public Component {
  RS_REFLECT(AudioSource, Component)

 public:
  AudioClip* clip = nullptr;
  AudioMixer* outputAudioMixerGroup = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;  // play whenever the source becomes active and enabled

  void OnEnable() override;
  void OnDisable() override;
  void Play();
  void Stop();
  bool IsPlaying() const;
  int PlayCount() const { return _playCount; }
  // Seconds of the clip played so far (advanced by the audio device).
  double playbackTime = 0;

  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip).Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    t.Field("volume", &AudioSource::volume).Field("loop", &AudioSource::loop).Field("playOnAwake", &AudioSource::playOnAwake);
  }

 private:
  bool _playing = false;
  int _playCount = 0;
};

// The engine module that turns playing sources into sound; the headless one stays silent.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
};
