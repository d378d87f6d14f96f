/*
 * Turns an Ogg Vorbis file into a clip whose samples are decoded on demand. LoadVorbis opens the
 * file to check its channels and length, then gives the clip a function that opens it afresh for
 * decoding. The VorbisDecoder made there owns that second stream and reads it forward from the
 * start. Failures to open go through Problem, which words them to follow the file's name.
 */
#include "platform/audio/vorbis_file.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>

#include "platform/log.h"

namespace {
std::string Problem(int code) {
  switch (code) {
    case VORBIS_file_open_failure: return "cannot be opened";
    case VORBIS_outofmem: return "needs more memory to decode than there is";
    case VORBIS_unexpected_eof: return "ends in the middle of the sound (a truncated file?)";
    case VORBIS_invalid_setup: return "a damaged or cut-short Ogg Vorbis sound (its set-up header cannot be read)";
    case VORBIS_feature_not_supported: return "uses Vorbis floor 0, which the decoder does not read";
    case VORBIS_too_many_channels: return "has more channels than the decoder reads";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
    case VORBIS_ogg_skeleton_not_supported: return "not an Ogg Vorbis sound";
    default: return "a damaged Ogg Vorbis sound (decoder error " + std::to_string(code) + ")";
  }
}

// Lets the unique_ptr close the stream on early returns as well as at the normal end.
struct Closer {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using Stream = std::unique_ptr<stb_vorbis, Closer>;

Stream Open(const std::filesystem::path& file, int& code) {
  code = VORBIS__no_error;
  return Stream(stb_vorbis_open_filename(file.c_str(), &code, nullptr));
}

class VorbisDecoder : public AudioClip::Decoder {
 public:
  VorbisDecoder(std::filesystem::path file, Stream stream, int channels)
      : _file(std::move(file)), _stream(std::move(stream)), _channels(channels) {}

  std::size_t Decode(float* out, std::size_t frames) override {
    // The decoder takes an int count of floats over all channels, so frames are capped first: for
    // stereo at 1073741823, which makes 2147483646 floats and still fits.
    const auto most = static_cast<std::size_t>(INT_MAX / _channels);
    const int got = stb_vorbis_get_samples_float_interleaved(_stream.get(), _channels, out,
                                                             static_cast<int>(std::min(frames, most) * std::size_t(_channels)));
    if (got == 0 && stb_vorbis_get_error(_stream.get()) != VORBIS__no_error)
      Log::Error(_file.string() + ": " + Problem(stb_vorbis_get_error(_stream.get())) + "; the rest of the sound stays silent");
    // The decoder counts samples per channel, which is frames, so no division by the channels is
    // needed.
    return static_cast<std::size_t>(got);
  }

 private:
  std::filesystem::path _file;
  Stream _stream;
  int _channels;
};
}  // namespace

std::unique_ptr<AudioClip> LoadVorbis(const std::filesystem::path& file, std::string& error) {
  int code = VORBIS__no_error;
  const Stream stream = Open(file, code);
  if (!stream) {
    error = Problem(code);
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(stream.get());
  // Mixing reads at most a left and a right sample per frame.
  if (info.channels < 1 || info.channels > 2) {
    error = "has " + std::to_string(info.channels) + " channels; a sound is mono or stereo";
    return nullptr;
  }
  const unsigned frames = stb_vorbis_stream_length_in_samples(stream.get());
  if (frames == 0) {
    // Kept in a variable because stb_vorbis_get_error clears the code as it returns it. A length
    // of 0 without an error is an empty sound, which is refused too.
    const int problem = stb_vorbis_get_error(stream.get());
    error = problem == VORBIS__no_error ? "holds no samples" : Problem(problem);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->sampleRate = static_cast<int>(info.sample_rate);
  clip->channels = info.channels;
  // Captures the path and channel count by value, so it can run after this call has returned and
  // `stream` is closed.
  clip->DecodeLater(frames, [file, channels = info.channels]() -> std::unique_ptr<AudioClip::Decoder> {
    int code = VORBIS__no_error;
    Stream stream = Open(file, code);
    if (!stream) {
      Log::Error(file.string() + ": " + Problem(code) + "; the sound stays silent");
      return nullptr;
    }
    return std::make_unique<VorbisDecoder>(file, std::move(stream), channels);
  });
  return clip;
}
