#pragma once
// The holding pose of the hands for a weapon (the hands' integer animation parameter "Weapon").
#include <cstdint>

#include "platform/type_info.h"

enum class WeaponType : std::int32_t { Default = 0, Gun = 1, BlackMark = 2 };
RS_ENUM_NAMES(WeaponType, {"Default", WeaponType::Default}, {"Gun", WeaponType::Gun}, {"BlackMark", WeaponType::BlackMark})
