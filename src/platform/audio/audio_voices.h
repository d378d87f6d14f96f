#pragma once
// The sounds being played: one voice per playing source. The game thread starts, stops and syncs
// voices (gain from the source's volume and its mixer's "volume"; playback time back into the
// source) and decodes their clips ahead of them; the device mixes them into its output. The owner
// guards both sides with one lock.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.h"

class AudioVoices {
 public:
  void Start(const AudioSource& source);
  void Stop(const AudioSource& source);
  // Game thread: refreshes gains and loop flags, reports playback time to the sources, drops
  // voices whose source is gone or whose clip ended.
  void Sync();
  // Game thread: what each voice's clip needs decoded to play `seconds` further, at most `most`
  // seconds more of it than it has (the first frame after a start does not decode a whole lead).
  struct Want {
    const AudioClip* clip;
    std::size_t frames;
  };
  void Wanted(double seconds, double most, std::vector<Want>& wants) const;
  // Device side: adds `frames` stereo frames at `sampleRate` to `out` (interleaved left, right).
  // A clip not decoded that far yet is silent there; a clip still awaiting its file, or not begun
  // decoding, holds its voice at the start.
  void Mix(float* out, int frames, int sampleRate);
  // Moves every voice on by `seconds` without producing sound.
  void Advance(double seconds);
  std::size_t Count() const { return _voices.size(); }

  struct Voice {
    ObjectId source;
    const AudioClip* clip;
    double position;  // in clip frames
    float gain;
    bool loop;
    bool ended;
    std::uint32_t serial;  // new for every start, so a restarted source is a new voice
  };
  // For a device that mixes elsewhere (the browser's audio thread) and is told what plays.
  const std::vector<Voice>& Voices() const { return _voices; }

 private:
  static void Step(Voice& v, double frames);
  std::vector<Voice> _voices;
  std::uint32_t _started = 0;
};
