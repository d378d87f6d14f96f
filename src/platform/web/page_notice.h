#pragma once
// A message to the player on the page itself (and in the browser's console), for what the browser
// refuses: storage, sound, a context. The game goes on where it can.
#include <string_view>

namespace PageNotice {
void Show(std::string_view text);
}  // namespace PageNotice
