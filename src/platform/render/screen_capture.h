#pragma once
// Writes the last frame shown on the screen to a PNG file.
#include <filesystem>
#include <string>

class Engine;

namespace ScreenCapture {
// False when nothing renders in the engine or the file cannot be written: with a warning, or with
// the reason in `error` when one is given.
bool CaptureScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error = nullptr);
}  // namespace ScreenCapture
