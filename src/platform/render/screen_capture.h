#pragma once
// Writes the last frame shown on the screen to a PNG file.
#include <filesystem>

namespace ScreenCapture {
// False (with a warning) when nothing renders or the file cannot be written.
bool CaptureScreenshot(const std::filesystem::path& file);
}  // namespace ScreenCapture
