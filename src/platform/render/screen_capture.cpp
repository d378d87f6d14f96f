/*
 * Reads the running renderer's screen back and saves it, turning a missing renderer, an empty
 * image or a failed write into a warning and false.
 */
#include "platform/render/screen_capture.h"

#include "platform/log.h"
#include "platform/render/scene_renderer.h"

namespace ScreenCapture {
bool CaptureScreenshot(const std::filesystem::path& file) {
  SceneRenderer* renderer = SceneRenderer::Current();
  if (!renderer) {
    Log::Warning("No screen to capture: nothing renders");
    return false;
  }
  const Image image = renderer->ReadScreen();
  std::error_code ec;
  // The error code keeps a failed folder creation from throwing; the write below then reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (image.Empty() || !image.WritePng(file)) {
    Log::Warning("Could not write the screenshot " + file.string());
    return false;
  }
  return true;
}
}  // namespace ScreenCapture
