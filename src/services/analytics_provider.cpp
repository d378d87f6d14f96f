/*
 * Gives the providers their shared helpers for writing a parameter as text and for choosing where
 * a build setting comes from.
 */
#include "services/analytics_provider.h"

#include <charconv>
#include <cstdlib>

namespace {
template <class T>
std::string NumberText(T v) {
  char buf[64];
  // Ignores the locale, and gives a floating-point value its shortest text that reads back the
  // same: 0.5 becomes "0.5".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}
}  // namespace

std::string AnalyticsProvider::ToText(const ParameterValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return {};
        else if constexpr (std::is_same_v<V, std::string>) return v;
        else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
        else return NumberText(v);
      },
      value);
}

std::string AnalyticsProvider::BuildSetting(const std::string& authored, const char* environmentVariable) {
  // A variable that is set but empty counts as not set.
  if (const char* v = std::getenv(environmentVariable); v && *v) return v;
  return authored;
}
