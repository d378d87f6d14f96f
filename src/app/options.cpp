#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr long MIN_WINDOW = 64;
constexpr float MAX_AIM_ERROR = 10000;
constexpr long MAX_LEVEL = 1000000;

bool ToFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool ToLong(const std::string& text, long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::string UsageText() {
  return "usage: railshot [options] [profile show|profile reset [--yes]|bake-pictures|pictures DIR]\n"
         "  --headless              no window; simulated clock with a fixed frame time\n"
         "  --frames N              stop after N frames\n"
         "  --fps N                 frame rate of the simulated clock (default 60)\n"
         "  --seed N                seed of every random draw\n"
         "  --content DIR           the content folder\n"
         "  --data-dir DIR          where the settings store and outboxes live\n"
         "  --log-level info|warn|error\n"
         "  --check-content         validate every content file, print every problem\n"
         "  --autoplay N            the bot plays N levels\n"
         "  --bot-aim-error PX      the bot's aim error in screen pixels (default 6)\n"
         "  --level N               start at level N (from 1); the saved profile moves there\n"
         "  --weapon NAME           hold this catalogue weapon; the saved profile gets it\n"
         "  --screenshots DIR       write rendered frames as PNG\n"
         "  --every K               with --screenshots: one picture every K frames (default 60)\n"
         "  --ads watch|skip|fail|none|editor\n"
         "  --window WxH            window size (default 540x960)\n";
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (arg == "--help" || arg == "-h") {
      r.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check-content") {
      o.checkContent = true;
    } else if (arg == "--yes") {
      o.yes = true;
    } else if (arg == "--frames" || arg == "--fps" || arg == "--seed" || arg == "--autoplay" || arg == "--every") {
      if (!value(v) || !ToLong(v, n) || n < 0) return fail(arg + " needs a number, got \"" + v + "\"");
      if (arg == "--frames") {
        if (n == 0) return fail("--frames must be at least 1");
        o.frames = n;
      }
      else if (arg == "--fps") {
        if (n == 0) return fail("--fps must be above 0");
        o.fps = static_cast<int>(n);
      } else if (arg == "--seed") o.seed = static_cast<std::uint64_t>(n);
      else if (arg == "--autoplay") o.autoplay = static_cast<int>(n);
      else o.screenshotEvery = n == 0 ? 1 : static_cast<int>(n);
    } else if (arg == "--content" || arg == "--data-dir" || arg == "--screenshots") {
      if (!value(v) || v.empty()) return fail(arg + " needs a folder");
      (arg == "--content" ? o.contentDir : arg == "--data-dir" ? o.dataDir : o.screenshots) = v;
    } else if (arg == "--level") {
      if (!value(v) || !ToLong(v, n) || n < 1 || n > MAX_LEVEL)
        return fail("--level takes a level number from 1 to " + std::to_string(MAX_LEVEL) + ", got \"" + v + "\"");
      o.startLevel = static_cast<int>(n);
    } else if (arg == "--weapon") {
      if (!value(v) || v.empty()) return fail("--weapon needs a weapon name");
      o.weapon = v;
    } else if (arg == "--bot-aim-error") {
      if (!value(v) || !ToFloat(v, o.botAimError) || o.botAimError < 0 || o.botAimError > MAX_AIM_ERROR)
        return fail("--bot-aim-error takes a distance in pixels from 0 to " + std::to_string(static_cast<int>(MAX_AIM_ERROR)) +
                    ", got \"" + v + "\"");
    } else if (arg == "--log-level") {
      if (!value(v) || !Log::ParseLevel(v, o.logLevel)) return fail("--log-level takes info, warn or error");
    } else if (arg == "--ads") {
      if (!value(v) || (v != "watch" && v != "skip" && v != "fail" && v != "none" && v != "editor"))
        return fail("--ads takes watch, skip, fail, none or editor");
      o.ads = v;
    } else if (arg == "--window") {
      long w = 0, h = 0;
      const std::size_t x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < MIN_WINDOW || h < MIN_WINDOW)
        return fail("--window takes WIDTHxHEIGHT of at least " + std::to_string(MIN_WINDOW) + " pixels, e.g. 540x960");
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (!arg.empty() && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else {
      o.command.push_back(arg);
    }
  }
  return r;
}
