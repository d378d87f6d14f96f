#pragma once
// The state a weapon has for the player; saved as its number.
#include "platform/type_info.h"

enum class WeaponState { Locked = 0, Unlocked = 1, Available = 2 };

RS_ENUM_NAMES(WeaponState, {"Locked", WeaponState::Locked}, {"Unlocked", WeaponState::Unlocked},
              {"Available", WeaponState::Available})
