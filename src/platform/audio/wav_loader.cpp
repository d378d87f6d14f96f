// WAV files in content load as audio clips by name: any format SDL reads, as 32-bit float samples.
#include <SDL.h>

#include <cstring>

#include "platform/audio/audio_clip.h"
#include "platform/content/resources.h"

namespace {
std::unique_ptr<Object> LoadWav(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &format, &data, &length)) {
    error = std::string("not a readable WAV sound (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) < 0) {
    error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> buffer(std::size_t(length) * std::size_t(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    error = std::string("could not convert the WAV samples (") + SDL_GetError() + ")";
    return nullptr;
  }
  const std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : length;
  auto clip = std::make_unique<AudioClip>();
  clip->sampleRate = format.freq;
  clip->channels = format.channels;
  clip->samples.resize(bytes / sizeof(float));
  std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
  return clip;
}

const bool registered = (Resources::RegisterFileLoader(TypeOf<AudioClip>(), {".wav"}, LoadWav), true);
}  // namespace
