#pragma once
// Clones a weapon's template by name and places it on a grip point; shared by the hands and the
// preview rig. Destroys the previously held copy first.
#include <string>

#include "platform/scene_object.h"

class WeaponModel;

namespace WeaponPlacement {
// The new copy's WeaponModel, or nullptr (after logging) when there is none to hold. `byStorePivot`
// places it by its StorePivot when it has one.
WeaponModel* ReplaceWeapon(Handle<WeaponModel>& held, const std::string& weaponName, Transform& grip, bool byStorePivot);
}  // namespace WeaponPlacement
