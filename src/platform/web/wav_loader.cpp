// WAV files in content load as audio clips by name, as on the desktop: PCM of 8, 16, 24 or 32 bits
// or 32-bit float, mono or stereo, read from the RIFF chunks into 32-bit float samples.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_clip.h"
#include "platform/content/resources.h"

namespace {
// Format tags of the WAV "fmt " chunk. EXTENSIBLE means that the real tag stands further on in the
// chunk.
constexpr std::uint16_t PCM = 1, FLOAT = 3, EXTENSIBLE = 0xFFFE;

// WAV numbers are little-endian: the bytes 44 AC 00 00 give 44100. The top byte is widened to
// unsigned first, so that shifting it cannot run into the sign bit of an int.
std::uint32_t Read32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Read16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Integer samples are scaled to -1 up to just below 1. Eight-bit samples are unsigned around 128,
// so 0 gives -1 and 128 gives 0; the wider ones are signed.
float Sample(const unsigned char* p, std::uint16_t format, int bits) {
  if (format == FLOAT) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  switch (bits) {
    case 8: return (float(p[0]) - 128) / 128;
    case 16: return float(std::int16_t(Read16(p))) / 32768;
    // The three bytes go into the top of a 32-bit word, which puts their sign bit in the right
    // place and lets the 32-bit divisor serve: 00 00 40 becomes 0x40000000, or 0.5.
    case 24: return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24)) / 2147483648.0f;
    default: return float(std::int32_t(Read32(p))) / 2147483648.0f;
  }
}

std::unique_ptr<Object> LoadWav(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves no bytes and ends here too.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a readable WAV sound (no RIFF WAVE header)";
    return nullptr;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    // The size is cut to what the file still holds, so a truncated data chunk yields the samples
    // that are there and no read passes the end.
    const std::size_t size = std::min<std::size_t>(Read32(chunk + 4), bytes.size() - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = Read16(chunk + 8);
      channels = Read16(chunk + 10);
      rate = Read32(chunk + 12);
      bits = Read16(chunk + 22);
      // The first two bytes of the extensible subformat hold the actual tag, PCM or FLOAT.
      if (format == EXTENSIBLE && size >= 40) format = Read16(chunk + 8 + 24);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks are padded to an even length: a body of 3 bytes moves on by 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  // Checked after the loop, so the chunks may come in either order.
  if (!data || channels == 0 || rate == 0) {
    error = "not a readable WAV sound (no format or data chunk)";
    return nullptr;
  }
  const bool supported = (format == PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (format == FLOAT && bits == 32);
  if (!supported) {
    error = "unsupported WAV sample format (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
    return nullptr;
  }
  const std::size_t step = bits / 8;
  auto clip = std::make_unique<AudioClip>();
  clip->sampleRate = int(rate);
  clip->channels = channels;
  // Keeps whole frames only: 10 bytes of 16-bit stereo give 10 / 2 / 2 * 2 = 4 samples, and the
  // last 2 bytes are dropped.
  clip->samples.resize(dataSize / step / channels * channels);
  for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = Sample(data + i * step, format, bits);
  return clip;
}

// The initializer registers the loader during static initialization; the comma expression only
// supplies a value to store.
const bool registered = (Resources::RegisterFileLoader(TypeOf<AudioClip>(), {".wav"}, LoadWav), true);
}  // namespace
