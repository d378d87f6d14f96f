/*
 * Reads the display options from the raw command line into RunOptions. One loop walks the
 * arguments, and two small lambdas take an option's value and move the loop's index past it.
 * Unknown arguments are passed over; the first bad value ends the parse with a message, leaving
 * the options read before it set.
 */
#include "app/display_options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {
// The number must fill the whole text: "60" passes, while "60x", an empty text and a number too
// large for an int fail.
bool ParseInt(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool ParseDisplayOptions(int argc, char** argv, RunOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // Must be called at most once per option, as it steps i onto the value. After the last
    // argument it gives an empty text, which the callers refuse.
    auto value = [&]() -> std::string_view { return hasValue ? std::string_view(argv[++i]) : std::string_view(); };
    auto positive = [&](std::string_view name, int& field) {
      const std::string_view v = value();
      if (!ParseInt(v, field) || field <= 0) {
        error = std::string(name) + " needs a positive whole number, not \"" + std::string(v) + "\"";
        return false;
      }
      return true;
    };
    if (arg == "--headless") o.headless = true;
    else if (arg == "--frames") {
      if (!positive(arg, o.frames)) return false;
    } else if (arg == "--every") {
      if (!positive(arg, o.every)) return false;
    } else if (arg == "--fps") {
      int fps = 0;
      if (!positive(arg, fps)) return false;
      o.fps = float(fps);
    } else if (arg == "--screenshots") {
      const std::string_view v = value();
      if (v.empty()) {
        error = "--screenshots needs a folder";
        return false;
      }
      o.screenshots = std::string(v);
    } else if (arg == "--window") {
      const std::string v(value());
      int w = 0, h = 0;
      char extra = 0;
      // The trailing %c catches leftovers: "540x960" reads 2 fields and passes, "540x960p" reads 3
      // and "540" only 1. Each side must lie within 16 to 16384.
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) {
        error = "--window needs a size WxH such as 540x960, not \"" + v + "\"";
        return false;
      }
      o.width = w;
      o.height = h;
    }
  }
  return true;
}
