#pragma once
// Ogg Vorbis sounds, mono or stereo, decoded with stb_vorbis: the game ships its sounds so, for the
// browser's download as much as the desktop's. Loading reads the stream's headers and its length;
// the samples are decoded as the clip is heard.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

// The clip, or nullptr with `error` saying what is wrong with the file.
std::unique_ptr<AudioClip> LoadVorbis(const std::filesystem::path& file, std::string& error);
