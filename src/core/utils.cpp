/*
 * Saves screenshots, tells enemies by their layer and fits a weapon to a hand. The functions keep
 * no state between calls and work on the engine or scene objects they are given.
 */
#include "core/utils.h"

#include "core/constants.h"
#include "platform/device/application.h"
#include "platform/log.h"
#include "platform/render/screen_capture.h"
#include "platform/quoted.h"

namespace Utils {
void MakeScreenShot(Engine& engine, const std::string& fileName) {
  // Directories are dropped: "a/b.png" becomes "b.png", while "a/" leaves an empty name and is
  // refused below.
  const std::filesystem::path name = std::filesystem::path(fileName).filename();
  if (name.empty() || name == "." || name == "..") {
    Log::Warning("MakeScreenShot: " + Quoted(fileName) + " is not a file name");
    return;
  }
  const std::filesystem::path path = Application::PersistentDataPath(engine) / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ScreenCapture::CaptureScreenshot(engine, path)) Log::Warning("Saved to: " + path.string() + " :fileName = " + fileName);
}

bool IsEnemy(const SceneObject& object) {
  Engine& engine = object.GetEngine();
  return object.Layer() == Constants::PHYSICS_LAYER_ENEMY.Of(engine) || object.Layer() == Constants::PHYSICS_LAYER_ENEMY_HIT.Of(engine);
}

void AttachWeaponWithPivot(Transform& weaponTrm, Transform& handPivot, Transform& weaponPivot) {
  // With the weapon unparented and at the identity pose, the pivot's world pose read below equals
  // its pose inside the weapon.
  weaponTrm.SetParent(nullptr, false);
  weaponTrm.SetLocalPosition(Vector3(0));
  weaponTrm.SetLocalRotation(Math::Identity());
  weaponTrm.SetLocalScale(Vector3(1));
  // The pivot's pose in the weapon's own frame.
  const Vector3 p = weaponPivot.Position();
  const Quaternion r = weaponPivot.Rotation();
  // Chosen so that rotation * r is the hand's rotation. The turned offset is then taken off the
  // hand's position: with p = (0, 0, 1), no turn and the hand at (2, 0, 0), the weapon's root goes
  // to (2, 0, -1).
  const Quaternion rotation = handPivot.Rotation() * glm::inverse(r);
  weaponTrm.SetPositionAndRotation(handPivot.Position() - rotation * p, rotation);
  weaponTrm.SetLocalScale(weaponPivot.LocalScale());
  weaponTrm.SetParent(&handPivot, true);
}
}  // namespace Utils
