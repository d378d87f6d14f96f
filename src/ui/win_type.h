#pragma once
// The kinds of windows the window manager keeps, one window per kind.
#include "platform/type_info.h"

enum class WinType { Main, Settings, Weapons, Store, Victory, Defeat, NewWeapon, SpecialWeapon };
RS_ENUM_NAMES(WinType, {"Main", WinType::Main}, {"Settings", WinType::Settings}, {"Weapons", WinType::Weapons},
              {"Store", WinType::Store}, {"Victory", WinType::Victory}, {"Defeat", WinType::Defeat},
              {"NewWeapon", WinType::NewWeapon}, {"SpecialWeapon", WinType::SpecialWeapon})

// How a window opens towards the ones already open.
enum class WinOpenBeh { None, ClosePrevious, CloseAll };
RS_ENUM_NAMES(WinOpenBeh, {"None", WinOpenBeh::None}, {"ClosePrevious", WinOpenBeh::ClosePrevious},
              {"CloseAll", WinOpenBeh::CloseAll})
