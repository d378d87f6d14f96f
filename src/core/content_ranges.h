#pragma once
// The ranges of authored numbers that the game can play on. A value outside is refused where it is
// read, naming its file and field, so that no level starts on a wait that never ends or a sum that
// runs past its type.
#include "platform/type_info.h"

namespace ContentRanges {
// A level number, counted from 1 as the authors count them.
inline constexpr FieldRange LEVEL_NUMBER{1, 1'000'000};
// A number of levels, periods and offsets between levels included.
inline constexpr FieldRange LEVEL_COUNT{0, 1'000'000};
// A wait or a duration, in seconds.
inline constexpr FieldRange SECONDS{0, 600};
// A splash or a fade that the player waits through, in seconds.
inline constexpr FieldRange SPLASH_SECONDS{0, 60};
// An amount of coins.
inline constexpr FieldRange COINS{0, 1'000'000'000};
// A number of adverts to watch.
inline constexpr FieldRange ADVERTS{0, 1000};
}  // namespace ContentRanges
