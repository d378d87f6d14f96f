/*
 * Opens SDL's default output as 32-bit float stereo and lets its callback fill each buffer from
 * the voices. Open creates the object first, because SDL needs its address as user data, then
 * stores the granted rate and only then unpauses. Lock and Unlock keep the callback from running
 * in between.
 */
#include "platform/audio/sdl_audio_device.h"

#include <cstring>

#include "platform/log.h"
#include "platform/window/sdl_library.h"

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Engine& engine) {
  if (std::string error; !SdlLibrary::Load(error)) {
    Log::Warning("No audio device: " + error);
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(engine));
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  // Only the rate may differ from the request, so the callback can count on float stereo.
  device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->_device == 0) {
    Log::Warning(std::string("No audio device: ") + SDL_GetError());
    return nullptr;
  }
  device->_sampleRate = have.freq;
  SDL_PauseAudioDevice(device->_device, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (_device) SDL_CloseAudioDevice(_device);
}

void SdlAudioDevice::Lock() {
  if (_device) SDL_LockAudioDevice(_device);
}
void SdlAudioDevice::Unlock() {
  if (_device) SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  // Mix adds to what is there, so the buffer must start as silence.
  std::memset(stream, 0, std::size_t(bytes));
  auto* device = static_cast<SdlAudioDevice*>(self);
  // A stereo frame is 8 bytes: 8192 bytes are 1024 frames.
  device->_voices.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)), device->_sampleRate);
}
