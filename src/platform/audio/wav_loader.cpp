// WAV files in content load as audio clips by name: any format SDL reads, as 32-bit float samples.
#include <SDL.h>

#include <cstring>

#include "platform/audio/audio_clip.h"
#include "platform/content/resources.h"

namespace {
// 16-bit samples, the form of the game's sounds, turn into floats in one pass over the file's data.
void FromSigned16(const Uint8* data, Uint32 length, std::vector<float>& samples) {
  samples.resize(length / sizeof(Sint16));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    Sint16 s;
    std::memcpy(&s, data + i * sizeof s, sizeof s);
    samples[i] = static_cast<float>(s) * (1.0f / 32768.0f);
  }
}

// Any other format through SDL's converter.
bool Converted(const SDL_AudioSpec& format, const Uint8* data, Uint32 length, std::vector<float>& samples,
               std::string& error) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) < 0) {
    error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
    return false;
  }
  std::vector<Uint8> buffer(std::size_t(length) * std::size_t(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  cvt.buf = buffer.data();
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    error = std::string("could not convert the WAV samples (") + SDL_GetError() + ")";
    return false;
  }
  samples.resize((cvt.needed ? std::size_t(cvt.len_cvt) : length) / sizeof(float));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
  return true;
}

std::unique_ptr<Object> LoadWav(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &format, &data, &length)) {
    error = std::string("not a readable WAV sound (") + SDL_GetError() + ")";
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->sampleRate = format.freq;
  clip->channels = format.channels;
  bool read = true;
  if (format.format == AUDIO_S16SYS) FromSigned16(data, length, clip->samples);
  else read = Converted(format, data, length, clip->samples, error);
  SDL_FreeWAV(data);
  if (!read) return nullptr;
  return clip;
}

// Initializing this constant registers the loader during static initialization; the comma
// expression only supplies its value.
const bool registered = (Resources::RegisterFileLoader(TypeOf<AudioClip>(), {".wav"}, LoadWav), true);
}  // namespace
