/*
 * Swaps the weapon held at a grip for a fresh copy of the named one. The handle is emptied early
 * and filled only at the end, so it stays empty whenever a step in between fails.
 */
#include "weapons/weapon_placement.h"

#include "progression/game_data_manager.h"
#include "core/utils.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "progression/weapon_config.h"
#include "weapons/weapon_model.h"

namespace WeaponPlacement {
WeaponModel* ReplaceWeapon(Handle<WeaponModel>& held, const std::string& weaponName, Transform& grip, bool byStorePivot) {
  WeaponConfig* config = GameDataManager::Instance(grip.GetSceneObject().GetEngine())->GetWeaponConfigByName(weaponName);
  SceneObject* weaponTemplate = config ? config->Template() : nullptr;
  // The old copy goes even when the name has no config or template, so a null result means an
  // empty grip.
  if (WeaponModel* old = held.Get()) Destroy(&old->GetSceneObject());
  held.Reset();
  if (!weaponTemplate) return nullptr;
  SceneObject* clone = Instantiate(*weaponTemplate);
  if (!clone) return nullptr;
  WeaponModel* weapon = clone->GetComponent<WeaponModel>();
  if (!weapon) {
    Log::Error("No WeaponModel script found on Weapon: " + clone->Name() + " (SceneObject)");
    Destroy(clone);
    return nullptr;
  }
  weapon->SetTraits(config->Traits());
  // Falls back in steps: StorePivot if asked for and present, then RightHandPivot, then the copy's
  // own root.
  SceneObject* pivot = byStorePivot && weapon->StorePivot ? weapon->StorePivot.Get() : weapon->RightHandPivot.Get();
  Utils::AttachWeaponWithPivot(clone->GetTransform(), grip, pivot ? pivot->GetTransform() : clone->GetTransform());
  held = weapon;
  return weapon;
}
}  // namespace WeaponPlacement
