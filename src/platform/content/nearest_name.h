#pragma once
// Suggestions for misspelt names in content: " (did you mean \"X\"?)" when a known name is close.
#include <string>
#include <string_view>
#include <vector>

// The known name closest to `wrong` (ignoring case), when it is close enough to be a slip of the
// keyboard; "" otherwise.
std::string NearestName(std::string_view wrong, const std::vector<std::string>& known);
// " (did you mean \"X\"?)" for the nearest name, or "".
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known);
