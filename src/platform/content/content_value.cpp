/*
 * Reads one JSON value through a pointer to it: At and Get return pointers into the same document,
 * which has to outlive them. The As methods rely on the matching Is test having been made first,
 * as the library's get throws on a kind it cannot convert.
 */
#include "platform/content/content_value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {
const nlohmann::json& J(const void* p) { return *static_cast<const nlohmann::json*>(p); }
}  // namespace

bool ContentValue::IsNull() const { return J(_json).is_null(); }
bool ContentValue::IsBool() const { return J(_json).is_boolean(); }
bool ContentValue::IsNumber() const { return J(_json).is_number(); }
bool ContentValue::IsInteger() const {
  const auto& j = J(_json);
  if (j.is_number_integer()) return true;
  if (!j.is_number_float()) return false;
  // Whole numbers only within long long's range: a cast of anything past it is undefined.
  const double d = j.get<double>();
  // 4.0 counts as whole, 4.5 does not. The upper bound is exclusive because 2^63 is one past
  // LLONG_MAX, which a double cannot hold exactly.
  return d >= -0x1p63 && d < 0x1p63 && d == std::trunc(d);
}
bool ContentValue::IsString() const { return J(_json).is_string(); }
bool ContentValue::IsArray() const { return J(_json).is_array(); }
bool ContentValue::IsObject() const { return J(_json).is_object(); }
bool ContentValue::AsBool() const { return J(_json).get<bool>(); }
double ContentValue::AsNumber() const { return J(_json).get<double>(); }
long long ContentValue::AsInteger() const {
  const auto& j = J(_json);
  // Unsigned goes first: is_number_integer is true for it too, and 2^63 read as long long would
  // turn negative instead of stopping at LLONG_MAX.
  if (j.is_number_unsigned()) return static_cast<long long>(std::min<std::uint64_t>(j.get<std::uint64_t>(), LLONG_MAX));
  if (j.is_number_integer()) return j.get<long long>();
  const double d = j.get<double>();
  // Written as a negation so that NaN ends here as well and does not reach the cast.
  if (!(d >= -0x1p63)) return LLONG_MIN;
  if (d >= 0x1p63) return LLONG_MAX;
  return static_cast<long long>(d);
}
std::string ContentValue::AsString() const { return J(_json).get<std::string>(); }
std::size_t ContentValue::Size() const { return J(_json).size(); }
ContentValue ContentValue::At(std::size_t index) const { return ContentValue(&J(_json)[index]); }
bool ContentValue::Has(std::string_view key) const {
  const auto& j = J(_json);
  return j.is_object() && j.contains(key);
}
ContentValue ContentValue::Get(std::string_view key) const {
  // The key must be present, as Has tells: find returns end() otherwise, which has no value.
  return ContentValue(&J(_json).find(key).value());
}
std::vector<std::string> ContentValue::Keys() const {
  std::vector<std::string> keys;
  for (auto it = J(_json).begin(); it != J(_json).end(); ++it) keys.push_back(it.key());
  return keys;
}
const char* ContentValue::KindName() const {
  const auto& j = J(_json);
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}
