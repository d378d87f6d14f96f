#pragma once
// The picture of a weapon by the name its WeaponConfig gives it.
#include <string_view>

class Texture;

namespace WeaponPicture {
// The picture, or nullptr (after an error naming it) when the content has none of that name.
::Texture* Texture(std::string_view name);
}  // namespace WeaponPicture
