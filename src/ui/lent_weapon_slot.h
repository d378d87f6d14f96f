#pragma once
// One weapon picture with a selection marker.
#include "platform/scene_object.h"
#include "platform/ui/picture.h"

class WeaponConfig;

class SpecialWeaponSlot : public Component {
  RS_REFLECT(SpecialWeaponSlot, Component)

 public:
  Handle<Picture> _weaponImage;
  Handle<SceneObject> _selected;

  // Shows the weapon's unlocked picture.
  void ApplyWeaponConfig(const WeaponConfig* config);
  void SetSelected(bool selected);

  static void Reflect(TypeBuilder<SpecialWeaponSlot>& t) {
    t.Field("_weaponImage", &SpecialWeaponSlot::_weaponImage).Field("_selected", &SpecialWeaponSlot::_selected);
  }
};

// The texture of a picture named in a weapon's configuration, or nullptr (with a warning) when the
// content has none of that name.
class Texture;
Texture* WeaponPicture(Engine& engine, const std::string& name);
