/*
 * Puts a weapon's picture and the selection marker on a slot, with the picture lookup open to
 * other callers as well.
 */
#include "ui/lent_weapon_slot.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"
#include "platform/ui/picture.h"
#include "progression/weapon_config.h"

// An empty name gives nullptr without a warning; only a name that fails to load is logged.
Texture* WeaponPicture(Engine& engine, const std::string& name) {
  if (name.empty()) return nullptr;
  Texture* t = engine.GetResources().LoadAsset<Texture>(name);
  if (!t) Log::Warning("No picture " + Quoted(name) + " in the content");
  return t;
}

void SpecialWeaponSlot::ApplyWeaponConfig(const WeaponConfig* config) {
  Picture* image = _weaponImage.Get();
  // Without an image or a configuration the old picture stays, whereas a picture that cannot be
  // found clears it.
  if (!image || !config) return;
  image->texture = WeaponPicture(GetEngine(), config->GetSprite(false));
}

void SpecialWeaponSlot::SetSelected(bool selected) {
  if (SceneObject* s = _selected.Get()) s->SetActive(selected);
}
