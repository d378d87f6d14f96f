/*
 * Turns the command line into an Options value, or into an error text that says what the failing
 * option accepts. ParseOptions walks the words once from left to right; an option that needs a
 * value takes the next word, checks it with ToNumber, ToFloat or its own list, and stores it only
 * if it fits. The first bad option ends the parse. Words without a leading dash are gathered in
 * order as the command, and the bot's settings are put together after the loop.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <cmath>
#include <cstring>

#include "platform/quoted.h"

namespace {
constexpr int MIN_WINDOW = 64;
// The largest side a window or a picture may have.
constexpr int MAX_WINDOW = 8192;
constexpr int MAX_FPS = 1000;
constexpr int MAX_AUTOPLAY = 1000000;
constexpr int INT_TOP = std::numeric_limits<int>::max();
constexpr float MAX_AIM_ERROR = 10000;
// The longest reaction or wait between taps the bot takes, in seconds.
constexpr float MAX_BOT_SECONDS = 60;
constexpr int MAX_LEVEL = 1000000;

// The whole text must be a finite number: from_chars also reads "inf" and "nan", so isfinite turns
// those away. The result may be written even when this returns false ("5x" leaves 5 in it), so
// callers may use it only after true.
bool ToFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// A whole number of type T within min..max, the whole text and nothing else.
template <class T>
bool ToNumber(const std::string& text, T& out, T min, T max) {
  // Parsed into a local so that the caller's value is untouched on failure. "12x" fails because
  // parsing stops at the x, and a leading space or plus sign fails because from_chars takes
  // neither.
  T n{};
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || p != end || text.empty() || n < min || n > max) return false;
  out = n;
  return true;
}

// The words for the same limits that ToNumber was given, so that message and check agree.
template <class T>
std::string Range(T min, T max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}
}  // namespace

// The defaults in this text (60 frames per second, 540x960 and so on) are written by hand. A
// change to the defaults in Options needs the same change here.
std::string UsageText() {
  return "usage: railshot [options] [profile show|profile reset [--yes]|bake-pictures|pictures DIR]\n"
         "  --headless              no window; simulated clock with a fixed frame time\n"
         "  --frames N              stop after N frames\n"
         "  --fps N                 frame rate of the simulated clock (default 60)\n"
         "  --seed N                seed of every random draw\n"
         "  --content DIR           the content folder\n"
         "  --data-dir DIR          where the settings store and outboxes live\n"
         "  --log-level info|warn|error\n"
         "  --stats                 a debug stats line (scene objects, event handlers) at every scene load\n"
         "  --check-content         validate every content file, print every problem\n"
         "  --autoplay N            the bot plays N levels\n"
         "  --bot-skill novice|casual|expert\n"
         "                          how well the bot plays (default expert): its reaction, pace and aim\n"
         "  --bot-reaction S        seconds from an enemy coming into view to the bot's first tap at it\n"
         "  --bot-tap-interval S    the shortest time between two of the bot's taps, in seconds\n"
         "  --bot-aim-error PX      the bot's aim error in screen pixels (expert 6, casual 16, novice 26)\n"
         "  --bot-taps input|page   the bot taps into the game's input (default), or prints its taps\n"
         "                          (\"[bot] tap X Y\") for the page's test to tap with a finger\n"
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
  // Returns a copy of the result with the options read so far; a caller must look at the error
  // before using them.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  // The preset comes first and the single knobs over it, in whatever order they were given.
  BotSkill skill = o.bot;
  // Empty means the option was not given, which keeps an explicit 0 apart from no choice at all.
  std::optional<float> aimError, reaction, tapInterval;
  float knob = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next word and moves the index past it, so the loop does not read the value as an
    // option of its own. The word is taken even if it starts with a dash: "--fps --yes" tries
    // "--yes" as the number and is refused. After the last word it returns false and leaves the
    // text empty.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Does not end the loop, so a bad option later in the line still gives an error.
      r.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check-content") {
      o.checkContent = true;
    } else if (arg == "--yes") {
      o.yes = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--frames" || arg == "--fps" || arg == "--autoplay" || arg == "--every") {
      // Each into the type that holds it, with a range that makes sense for it.
      const auto [min, max] = arg == "--frames"   ? std::pair{1, INT_TOP}
                              : arg == "--fps"    ? std::pair{1, MAX_FPS}
                              : arg == "--every"  ? std::pair{0, INT_TOP}
                                                  : std::pair{0, MAX_AUTOPLAY};
      int n = 0;
      // The order matters: the value is fetched first, then parsed, and the message quotes
      // whatever was fetched.
      if (!value(v) || !ToNumber(v, n, min, max)) return fail(arg + " takes " + Range(min, max) + ", got " + Quoted(v));
      if (arg == "--frames") o.frames = n;
      else if (arg == "--fps") o.fps = n;
      else if (arg == "--autoplay") o.autoplay = n;
      else o.screenshotEvery = n == 0 ? 1 : n;
    } else if (arg == "--seed") {
      constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
      // The type is spelled out because the literal 0 is an int and would not match the 64-bit
      // limits. The seed can be written directly, since ToNumber changes it only on success. A
      // minus sign is refused, as from_chars does not take one for an unsigned type.
      if (!value(v) || !ToNumber<std::uint64_t>(v, o.seed, 0, top))
        return fail("--seed takes " + Range<std::uint64_t>(0, top) + ", got " + Quoted(v));
    } else if (arg == "--content" || arg == "--data-dir" || arg == "--screenshots") {
      if (!value(v) || v.empty()) return fail(arg + " needs a folder");
      (arg == "--content" ? o.contentDir : arg == "--data-dir" ? o.dataDir : o.screenshots) = v;
    } else if (arg == "--level") {
      int n = 0;
      if (!value(v) || !ToNumber(v, n, 1, MAX_LEVEL))
        return fail("--level takes a level number from 1 to " + std::to_string(MAX_LEVEL) + ", got " + Quoted(v));
      o.startLevel = static_cast<int>(n);
    } else if (arg == "--weapon") {
      if (!value(v) || v.empty()) return fail("--weapon needs a weapon name");
      // Only an empty name is refused here; ApplyStartChoices looks the name up in the catalogue.
      o.weapon = v;
    } else if (arg == "--bot-skill") {
      const std::optional<BotSkill> preset = value(v) ? BotSkill::Preset(v) : std::nullopt;
      if (!preset) return fail("--bot-skill takes novice, casual or expert, got " + Quoted(v));
      // Kept aside until the loop ends. Written to the options at once, it could not be told from
      // the knobs that go over it.
      skill = *preset;
    } else if (arg == "--bot-taps") {
      if (!value(v) || (v != "input" && v != "page")) return fail("--bot-taps takes input or page, got " + Quoted(v));
      o.botTaps = v == "page" ? Bot::Taps::Page : Bot::Taps::Input;
    } else if (arg == "--bot-aim-error") {
      // The range test relies on ToFloat having refused NaN, for which both comparisons would be
      // false.
      if (!value(v) || !ToFloat(v, knob) || knob < 0 || knob > MAX_AIM_ERROR)
        return fail("--bot-aim-error takes a distance in pixels from 0 to " + std::to_string(static_cast<int>(MAX_AIM_ERROR)) +
                    ", got " + Quoted(v));
      aimError = knob;
    } else if (arg == "--bot-reaction" || arg == "--bot-tap-interval") {
      if (!value(v) || !ToFloat(v, knob) || knob < 0 || knob > MAX_BOT_SECONDS)
        return fail(arg + " takes seconds from 0 to " + std::to_string(static_cast<int>(MAX_BOT_SECONDS)) + ", got " + Quoted(v));
      (arg == "--bot-reaction" ? reaction : tapInterval) = knob;
    } else if (arg == "--log-level") {
      if (!value(v) || !Log::ParseLevel(v, o.logLevel)) return fail("--log-level takes info, warn or error");
    } else if (arg == "--ads") {
      if (!value(v) || (v != "watch" && v != "skip" && v != "fail" && v != "none" && v != "editor"))
        return fail("--ads takes watch, skip, fail, none or editor");
      o.ads = v;
    } else if (arg == "--window") {
      int w = 0, h = 0;
      // "540x960" is split at index 3 into "540" and "960". A second x stays in the height and
      // makes its parse fail, and a missing value is treated like a missing x.
      const std::size_t x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ToNumber(v.substr(0, x), w, MIN_WINDOW, MAX_WINDOW) ||
          !ToNumber(v.substr(x + 1), h, MIN_WINDOW, MAX_WINDOW))
        return fail("--window takes WIDTHxHEIGHT, each side from " + std::to_string(MIN_WINDOW) + " to " +
                    std::to_string(MAX_WINDOW) + " pixels, e.g. 540x960");
      // Set only after both sides have passed, so a bad height does not leave a new width behind.
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (!arg.empty() && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else {
      // "profile reset --yes" leaves "profile" and "reset" here, because --yes was taken by its
      // own branch above.
      o.command.push_back(arg);
    }
  }
  // The preset replaces all of the bot's settings, so it must be stored before the single knobs.
  // "--bot-aim-error 3 --bot-skill novice" therefore plays as a novice with an aim error of 3.
  o.bot = skill;
  if (aimError) o.bot.aimErrorPixels = *aimError;
  if (reaction) o.bot.reactionSeconds = *reaction;
  if (tapInterval) o.bot.tapInterval = *tapInterval;
  return r;
}
