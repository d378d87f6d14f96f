/*
 * Compares a misspelt name with each known one by edit distance and keeps the closest that lies
 * within a limit growing with the length of the misspelt name. DidYouMean turns the result into
 * text that can be appended to an error message as it stands.
 */
#include "platform/content/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, replace, swap of neighbours) between two names, ignoring case.
std::size_t Distance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b, so the answer
  // ends up in the last cell.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two swapped neighbours cost one edit, not two replacements: "ab" and "ba" are at distance
      // 1.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}
}  // namespace

std::string NearestName(std::string_view wrong, const std::vector<std::string>& known) {
  // A third of the name may be wrong, and at least two letters of a short one.
  const std::size_t allowed = std::max<std::size_t>(2, wrong.size() / 3);
  std::string best;
  std::size_t bestDistance = allowed + 1;
  for (const std::string& name : known) {
    const std::size_t d = Distance(wrong, name);
    // The strict comparison keeps the first of equally near names. The second test refuses a name
    // with nothing in common: "ab" and "xy" are at distance 2, within the limit, but 2 is not
    // below their length.
    if (d < bestDistance && d < std::max(wrong.size(), name.size())) {
      bestDistance = d;
      best = name;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known) {
  const std::string nearest = NearestName(wrong, known);
  return nearest.empty() ? std::string() : " (did you mean \"" + nearest + "\"?)";
}
