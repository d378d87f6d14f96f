// Sound files in content load as audio clips by name, on the desktop and in the browser alike: Ogg
// Vorbis (what the game ships) or WAV. A sound that arrives late (the browser's music) is a silent
// stand-in until it is there.
#include "platform/audio/sound_files.h"

#include "platform/audio/vorbis_file.h"
#include "platform/audio/wav_file.h"
#include "platform/content/resources.h"

namespace {
std::unique_ptr<Object> LoadSound(const std::filesystem::path& file, std::string& error) {
  if (file.extension() == ".wav") return LoadWav(file, error);
  return LoadVorbis(file, error);
}

Resources::StandIn AwaitingSound() {
  return {[] {
            auto clip = std::make_unique<AudioClip>();
            clip->AwaitFile();
            return clip;
          },
          [](Object& standIn, Object& loaded) { static_cast<AudioClip&>(standIn).TakeOver(static_cast<AudioClip&>(loaded)); }};
}
}  // namespace

void RegisterSoundFiles(Resources& resources) {
  resources.RegisterFileLoader(TypeOf<AudioClip>(), {".ogg", ".wav"}, LoadSound, AwaitingSound());
}
