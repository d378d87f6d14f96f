#include "platform/content/nearest_name.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/quoted.h"

namespace {
// Names in content are words: a longer "name" is no slip of the keyboard and gets no suggestion,
// which keeps a huge one as cheap as a short one.
constexpr std::size_t MAX_LENGTH = 64;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, replace, swap of neighbours) between two names of at most MAX_LENGTH,
// ignoring case; any value above `limit` once the distance is known to pass it.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t limit) {
  std::array<std::size_t, MAX_LENGTH + 1> before{}, previous{}, row{};
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t smallest = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
      smallest = std::min(smallest, row[j]);
    }
    // Every later row is at least the smallest of this one.
    if (smallest > limit) return limit + 1;
    before = previous;
    previous = row;
  }
  return previous[b.size()];
}
}  // namespace

std::string NearestName(std::string_view wrong, const std::vector<std::string>& known) {
  if (wrong.size() > MAX_LENGTH) return {};
  // A third of the name may be wrong, and at least two letters of a short one.
  const std::size_t allowed = std::max<std::size_t>(2, wrong.size() / 3);
  std::string best;
  std::size_t bestDistance = allowed + 1;
  for (const std::string& name : known) {
    if (name.size() > MAX_LENGTH) continue;
    const std::size_t gap = name.size() > wrong.size() ? name.size() - wrong.size() : wrong.size() - name.size();
    if (gap >= bestDistance) continue;
    const std::size_t d = Distance(wrong, name, bestDistance - 1);
    if (d < bestDistance && d < std::max(wrong.size(), name.size())) {
      bestDistance = d;
      best = name;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known) {
  const std::string nearest = NearestName(wrong, known);
  return nearest.empty() ? std::string() : " (did you mean " + Quoted(nearest) + "?)";
}
