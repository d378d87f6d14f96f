#pragma once
// WAV sounds: PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo. Loading reads the RIFF
// chunks' headers only; the samples are read into 32-bit floats as the clip is heard.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

// The clip, or nullptr with `error` saying what is wrong with the file.
std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);
