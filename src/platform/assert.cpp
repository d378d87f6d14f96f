#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  // Only the file's name: the build folder says nothing to the reader.
  std::string_view name(file);
  if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::fprintf(stderr, "assertion failed: %s (%s, at %.*s:%d)\n", message, condition, static_cast<int>(name.size()),
               name.data(), line);
  std::fflush(stderr);
  std::abort();
}
