#include "weapons/hidden_camera_beh.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "weapons/weapon_model.h"
#include "weapons/weapon_placement.h"

RS_REGISTER(HiddenCameraBeh)

void HiddenCameraBeh::Init() {
  if (_instance) return;
  if (SceneObject* rig = Engine::Current().GetResources().LoadTemplate(TEMPLATE)) Instantiate(*rig);
}

void HiddenCameraBeh::SetWeapon(const std::string& weaponName) {
  if (HiddenCameraBeh* rig = _instance.Get()) rig->UpdateWeapon(weaponName);
}

void HiddenCameraBeh::Awake() {
  _instance = this;
  GetSceneObject().DontDestroyOnLoad();
}

WeaponModel* HiddenCameraBeh::ActiveWeapon() const { return _activeWeapon.Get(); }

void HiddenCameraBeh::UpdateWeapon(const std::string& weaponName) {
  Transform& grip = _pivot ? _pivot->GetTransform() : GetTransform();
  if (WeaponModel* weapon = WeaponPlacement::ReplaceWeapon(_activeWeapon, weaponName, grip, true)) weapon->SetPreviewOnly();
}
