#include "platform/audio/audio_source.h"

#include "platform/engine.h"

namespace {
AudioBackend* Backend(const Engine& engine) { return engine.FindModule<AudioBackend>(); }
}  // namespace

// As a phone engine does it: a source set to play on awake plays each time it is switched on, so
// an effect object that is shown again sounds again.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  _playing = true;
  playbackTime = 0;
  ++_playCount;
  if (AudioBackend* b = Backend(GetEngine())) b->Play(*this);
}

void AudioSource::Stop() {
  if (!_playing) return;
  _playing = false;
  if (AudioBackend* b = Backend(GetEngine())) b->Stop(*this);
}

bool AudioSource::IsPlaying() const { return _playing && (loop || !clip || playbackTime < clip->Length()); }
