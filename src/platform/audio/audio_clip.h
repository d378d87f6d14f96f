#pragma once
// A sound: mono or stereo 32-bit float samples at a sample rate. A clip read from a sound file in
// content knows its length from the file's header and decodes its samples only when a device that
// is heard plays it, a little at a time ahead of the voices playing it, so that a sound nobody hears
// (every sound of a headless run) costs only its header and a minute of music never stalls a frame.
//
// A clip can also stand in for a file that has not arrived yet (the browser fetches the music while
// the first level plays): it is silent and has no length until the file is there.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/asset.h"

class AudioClip : public Asset {
  RS_REFLECT(AudioClip, Asset)

 public:
  int sampleRate = 44100;
  int channels = 1;

  // Gives a file's samples in order, interleaved, a block at a time.
  class Decoder {
   public:
    virtual ~Decoder() = default;
    // Up to `frames` frames into `out`: fewer only at the end of the sound, or after logging why
    // the rest cannot be read.
    virtual std::size_t Decode(float* out, std::size_t frames) = 0;
  };
  // Opens the decoder when the samples are first wanted: nullptr after logging why (the clip is
  // then silent, as long as its header said).
  using Opener = std::function<std::unique_ptr<Decoder>()>;

  // Samples that are all there; before the clip is played.
  void SetSamples(std::vector<float> samples);
  // `frames` frames, decoded from what `open` gives when they are first wanted. A clip that stood
  // in for a late file becomes this one.
  void DecodeLater(std::size_t frames, Opener open);
  // A stand-in for a file still on its way, and what it becomes when the file is loaded (`loaded`
  // is left empty).
  void AwaitFile();
  void TakeOver(AudioClip& loaded);
  bool Pending() const { return _pending.load(std::memory_order_acquire); }

  // Game thread: decodes until the first `frames` frames (or all) are there. What a decoder cannot
  // give stays silent: a clip always ends when its header said it would.
  void DecodeTo(std::size_t frames) const;
  // Every sample (decoded now if need be), interleaved: Frames() * channels of them.
  const std::vector<float>& Samples() const;
  bool Read() const { return Decoded() == Frames(); }

  // Any thread: how many frames are decoded; their samples, from Data(), never move or change.
  std::size_t Decoded() const { return _decoded.load(std::memory_order_acquire); }
  const float* Data() const { return _samples.data(); }

  std::size_t Frames() const { return _frames.load(std::memory_order_acquire); }
  float Length() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0; }

 private:
  mutable std::vector<float> _samples;
  mutable Opener _open;
  mutable std::unique_ptr<Decoder> _decoder;
  mutable std::atomic<std::size_t> _decoded = 0;
  std::atomic<std::size_t> _frames = 0;
  std::atomic<bool> _pending = false;
};
