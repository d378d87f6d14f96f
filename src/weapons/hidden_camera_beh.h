#pragma once
// The long-lived preview rig: a camera with a pivot on which one weapon copy is shown (it renders
// into a texture that the store and the new-weapon window show). The copy never fires.
#include <string>

#include "platform/component.h"
#include "platform/scene_object.h"

class WeaponModel;

class HiddenCameraBeh : public Component {
  RS_REFLECT(HiddenCameraBeh, Component)

 public:
  static constexpr const char* TEMPLATE = "HiddenCamera";

  // Clones the engine's rig from its template when there is none.
  static void Init(Engine& engine);
  static void SetWeapon(Engine& engine, const std::string& weaponName);
  static HiddenCameraBeh* Instance(Engine& engine);

  void Awake() override;
  void UpdateWeapon(const std::string& weaponName);
  WeaponModel* ActiveWeapon() const;

  static void Reflect(TypeBuilder<HiddenCameraBeh>& t) { t.Field("_pivot", &HiddenCameraBeh::_pivot); }

 private:
  Handle<SceneObject> _pivot;
  Handle<WeaponModel> _activeWeapon;
};
