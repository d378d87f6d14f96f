/*
 * Turns a picture name into a texture; an empty name gives nullptr at once, without a search of
 * the resources.
 */
#include "ui/weapon_picture.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/render/texture.h"

namespace WeaponPicture {
::Texture* Texture(std::string_view name) {
  if (name.empty()) return nullptr;
  return Engine::Current().GetResources().LoadAsset<::Texture>(name);
}
}  // namespace WeaponPicture
