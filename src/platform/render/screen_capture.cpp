/*
 * Reads back the renderer's last screen picture and writes it as a PNG; each failure goes through
 * one helper that reports the reason and returns false.
 */
#include "platform/render/screen_capture.h"

#include "platform/log.h"
#include "platform/render/scene_renderer.h"

namespace ScreenCapture {
bool CaptureScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    else Log::Warning(why);
    return false;
  };
  SceneRenderer* renderer = SceneRenderer::Of(engine);
  if (!renderer) return fail("No screen to capture: nothing renders");
  const Image image = renderer->ReadScreen();
  std::error_code ec;
  // An error here is not reported: if the folder is missing, writing the file fails below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (image.Empty()) return fail("Could not write the screenshot " + file.string() + ": the screen is empty");
  if (!image.WritePng(file)) return fail("Could not write the screenshot " + file.string());
  return true;
}
}  // namespace ScreenCapture
