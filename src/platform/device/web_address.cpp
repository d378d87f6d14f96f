/*
 * Accepts an address by its text alone: an http or https prefix in any case, something after it,
 * and no blanks or control characters.
 */
#include <algorithm>
#include <cctype>

#include "platform/device/device.h"

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}
}  // namespace

namespace Device {
bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest.front() == '/') return false;
  // Read as unsigned char, bytes above 0x7f are not taken for negative values and pass.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}
}  // namespace Device
