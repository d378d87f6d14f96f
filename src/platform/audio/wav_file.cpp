/*
 * Makes clips from WAV files and fetches their samples from disk as needed. LoadWav has ReadHeader
 * walk the chunks and fill a WavData with the sample format and the place of the data, then hands
 * the clip a function that reopens the file at that place. The WavDecoder made there reads raw
 * bytes in blocks and converts them through Sample. ReadHeader's checks for zero channels and
 * supported widths are what allow the later divisions and conversions to go unchecked.
 */
#include "platform/audio/wav_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/log.h"

namespace {
constexpr std::uint16_t PCM = 1, FLOAT = 3, EXTENSIBLE = 0xFFFE;

// Built byte by byte, since WAV is little-endian and `p` may be unaligned. The top byte is widened
// first because a shift by 24 could reach the sign bit of an int.
std::uint32_t Read32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Read16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Integer samples scale to -1 up to just under 1. 8-bit WAV is unsigned around 128, so 0 gives -1
// and 192 gives 0.5; the wider ones are signed.
float Sample(const unsigned char* p, std::uint16_t format, int bits) {
  if (format == FLOAT) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  switch (bits) {
    case 8: return (float(p[0]) - 128) / 128;
    case 16: return float(std::int16_t(Read16(p))) / 32768;
    // The three bytes fill the top of the word, which puts their sign bit in place: 00 00 C0
    // becomes 0xC0000000, or -0.5.
    case 24: return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24)) / 2147483648.0f;
    default: return float(std::int32_t(Read32(p))) / 2147483648.0f;
  }
}

struct WavData {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::streamoff at = 0;  // where the samples begin in the file
  std::size_t bytes = 0;
};

// The format and the place of the samples, from the chunk headers alone.
bool ReadHeader(std::ifstream& in, std::uintmax_t fileSize, WavData& wav, std::string& error) {
  unsigned char riff[12] = {};
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a readable WAV sound (no RIFF WAVE header)";
    return false;
  }
  bool haveData = false;
  for (std::uintmax_t at = 12; at + 8 <= fileSize;) {
    unsigned char chunk[8 + 40] = {};
    // A read that fell short leaves the stream failed, and seekg does nothing on a failed stream.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    // Limited to what the file still holds: a chunk claiming 5000 bytes with 3000 left counts as
    // 3000.
    const std::uintmax_t size = std::min<std::uintmax_t>(Read32(chunk + 4), fileSize - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      in.read(reinterpret_cast<char*>(chunk + 8), static_cast<std::streamsize>(std::min<std::uintmax_t>(size, 40)));
      wav.format = Read16(chunk + 8);
      wav.channels = Read16(chunk + 10);
      wav.rate = Read32(chunk + 12);
      wav.bits = Read16(chunk + 22);
      // The extensible form keeps the real format code in the first two bytes of its sub-format
      // field, 24 bytes into the chunk.
      if (wav.format == EXTENSIBLE && size >= 40) wav.format = Read16(chunk + 8 + 24);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      wav.at = static_cast<std::streamoff>(at + 8);
      wav.bytes = static_cast<std::size_t>(size);
      haveData = true;
    }
    // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 + 1 =
    // 26.
    at += 8 + size + (size & 1);
  }
  if (!haveData || wav.channels == 0 || wav.rate == 0) {
    error = "not a readable WAV sound (no format or data chunk)";
    return false;
  }
  const bool supported = (wav.format == PCM && (wav.bits == 8 || wav.bits == 16 || wav.bits == 24 || wav.bits == 32)) ||
                         (wav.format == FLOAT && wav.bits == 32);
  if (!supported) {
    error = "unsupported WAV sample format (format " + std::to_string(wav.format) + ", " + std::to_string(wav.bits) + " bits)";
    return false;
  }
  return true;
}

// Reads the samples a block at a time from where they begin in the file.
class WavDecoder : public AudioClip::Decoder {
 public:
  WavDecoder(std::filesystem::path file, std::ifstream in, const WavData& wav, std::size_t frames)
      : _file(std::move(file)), _in(std::move(in)), _wav(wav), _left(frames) {}

  // Gives at most one block per call, so a caller that wants more has to call again; 0 means
  // nothing is left.
  std::size_t Decode(float* out, std::size_t frames) override {
    const std::size_t step = _wav.bits / 8, width = _wav.channels;
    frames = std::min({frames, _left, BLOCK_FRAMES});
    _bytes.resize(frames * width * step);
    _in.read(reinterpret_cast<char*>(_bytes.data()), static_cast<std::streamsize>(_bytes.size()));
    const auto got = static_cast<std::size_t>(_in.gcount()) / (width * step);
    for (std::size_t i = 0; i < got * width; ++i) out[i] = Sample(_bytes.data() + i * step, _wav.format, _wav.bits);
    _left -= got;
    // `frames` is already cut to what remains, so falling short is a failed read and not the end.
    // Clearing `_left` makes later calls return 0 without logging again.
    if (got < frames) {
      Log::Error(_file.string() + ": the sound's samples cannot be read any more; the rest stays silent");
      _left = 0;
    }
    return got;
  }

 private:
  static constexpr std::size_t BLOCK_FRAMES = 16384;
  std::filesystem::path _file;
  std::ifstream _in;
  WavData _wav;
  std::size_t _left;
  std::vector<unsigned char> _bytes;
};

}  // namespace

std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string& error) {
  std::error_code sizeError;
  const std::uintmax_t fileSize = std::filesystem::file_size(file, sizeError);
  std::ifstream in(file, std::ios::binary);
  WavData wav;
  if (sizeError || !in || !ReadHeader(in, fileSize, wav, error)) {
    // ReadHeader words its own failures; this covers a file whose size or contents could not be
    // reached.
    if (error.empty()) error = "cannot be read";
    return nullptr;
  }
  // 4002 bytes of 16-bit stereo give 4002 / 2 / 2 = 1000 frames; the incomplete last one is
  // dropped.
  const std::size_t frames = wav.bytes / (wav.bits / 8) / wav.channels;
  auto clip = std::make_unique<AudioClip>();
  clip->sampleRate = int(wav.rate);
  clip->channels = wav.channels;
  clip->DecodeLater(frames, [file, wav, frames]() -> std::unique_ptr<AudioClip::Decoder> {
    std::ifstream in(file, std::ios::binary);
    // Seeking fails on a stream that did not open, so one test covers both.
    if (!in.seekg(wav.at)) {
      Log::Error(file.string() + ": the sound's samples cannot be read any more; it stays silent");
      return nullptr;
    }
    return std::make_unique<WavDecoder>(file, std::move(in), wav, frames);
  });
  return clip;
}
