#include "core/utils.h"

#include "core/constants.h"
#include "platform/device/application.h"
#include "platform/log.h"
#include "platform/render/screen_capture.h"

namespace Utils {
void MakeScreenShot(const std::string& fileName) {
  const std::filesystem::path name = std::filesystem::path(fileName).filename();
  if (name.empty() || name == "." || name == "..") {
    Log::Warning("MakeScreenShot: \"" + fileName + "\" is not a file name");
    return;
  }
  const std::filesystem::path path = Application::PersistentDataPath() / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ScreenCapture::CaptureScreenshot(path)) Log::Warning("Saved to: " + path.string() + " :fileName = " + fileName);
}

bool IsEnemy(const SceneObject& object) {
  return object.Layer() == Constants::PHYSICS_LAYER_ENEMY || object.Layer() == Constants::PHYSICS_LAYER_ENEMY_HIT;
}
}  // namespace Utils
