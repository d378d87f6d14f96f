// The command line's numbers: each parsed into the type that holds it, within a sensible range.
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// The words are split at whitespace, so a value holding a space cannot be tested through this
// helper. "railshot" takes the place of the program name in argv[0]; an empty line therefore
// parses as a command with no options.
ParseResult Parse(const std::string& line) {
  std::vector<std::string> words{"railshot"};
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<char*> argv;
  // The pointers are taken only once every word is in. A later push_back could move the strings
  // and leave argv pointing at freed memory.
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

TEST(OptionsTest, NumbersOutsideTheirTypeOrRangeAreRefusedWithAMessage) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The numbers sit just past a limit or would look valid if cut to 32 bits: 4294967297 is 2^32 +
  // 1 and would turn into 1, 4294967296 would turn into 0, and 18446744073709551616 is 2^64, one
  // more than a 64-bit seed holds.
  const Case cases[] = {
      {"--frames 2147483648", "--frames takes a whole number from 1 to 2147483647"},
      {"--frames 0", "--frames takes a whole number from 1"},
      {"--autoplay 2147483648", "--autoplay takes a whole number from 0 to 1000000"},
      {"--autoplay 4294967297", "--autoplay takes"},
      {"--fps 4294967296", "--fps takes a whole number from 1 to 1000"},
      {"--fps 0", "--fps takes"},
      {"--every -1", "--every takes"},
      {"--seed 18446744073709551616", "--seed takes a whole number from 0 to 18446744073709551615"},
      {"--seed -1", "--seed takes"},
      {"--seed 12abc", "--seed takes"},
      {"--window 100000x100000", "--window takes WIDTHxHEIGHT, each side from 64 to 8192"},
      {"--window 2147483648x960", "--window takes"},
      {"--window 540x-960", "--window takes"},
      {"--level 0", "--level takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParseResult r = Parse(c.line);
    // The message is searched for inside the error, so the shorter entries pin only its beginning
    // and the fuller ones the range as well.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

TEST(OptionsTest, NumbersAtTheEdgesOfTheirRangeAreTaken) {
  // 8192x64 pairs the greatest width with the least height, so swapped sides would show up below.
  const ParseResult r = Parse("--frames 2147483647 --fps 1000 --seed 18446744073709551615 --autoplay 1000000 --window 8192x64");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.frames, 2147483647);
  EXPECT_EQ(r.options.fps, 1000);
  EXPECT_EQ(r.options.seed, 18446744073709551615ull);
  EXPECT_EQ(r.options.autoplay, 1000000);
  EXPECT_EQ(r.options.windowWidth, 8192);
  EXPECT_EQ(r.options.windowHeight, 64);
  // Zero is taken and comes back as 1, whereas -1 is refused in the table above.
  EXPECT_EQ(Parse("--every 0").options.screenshotEvery, 1);
}

TEST(OptionsTest, ABotSkillPresetIsTakenAndTheSingleKnobsGoOverItInAnyOrder) {
  struct Case {
    const char* line;
    BotSkill expected;
  };
  BotSkill casualSteady = BotSkill::Casual();
  casualSteady.aimErrorPixels = 3;
  BotSkill novicePatient = BotSkill::Novice();
  novicePatient.reactionSeconds = 2;
  novicePatient.tapInterval = 1.5f;
  // The same knob stands once after and once before its preset, with one expected result for both.
  // A parser that applied the preset when it met it would wipe the earlier knob and fail the
  // fourth case.
  const Case cases[] = {
      {"", BotSkill::Expert()},
      {"--bot-skill casual", BotSkill::Casual()},
      {"--bot-skill casual --bot-aim-error 3", casualSteady},
      {"--bot-aim-error 3 --bot-skill casual", casualSteady},
      {"--bot-reaction 2 --bot-skill novice --bot-tap-interval 1.5", novicePatient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParseResult r = Parse(c.line);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.bot, c.expected);
  }
  EXPECT_EQ(BotSkill::Casual().Describe(), "casual");
  EXPECT_EQ(Parse("").options.botTaps, Bot::Taps::Input);
  EXPECT_EQ(Parse("--bot-taps page").options.botTaps, Bot::Taps::Page);
  // A skill that equals a preset is described by the preset's name; one changed field makes the
  // text list the numbers instead. Here the 3 px is the change and the other two values are still
  // the casual ones.
  EXPECT_EQ(casualSteady.Describe(), "reaction 0.45 s, a tap every 0.55 s, aim error 3 px");
}

TEST(OptionsTest, BadBotKnobsAreRefusedWithAMessage) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The second case ends right after the option, so there is no value to quote and its expected
  // text stops before the "got" part. 61 lies one above the upper limit of 60 seconds.
  const Case cases[] = {
      {"--bot-skill pro", "--bot-skill takes novice, casual or expert, got \"pro\""},
      {"--bot-skill", "--bot-skill takes novice, casual or expert"},
      {"--bot-reaction -1", "--bot-reaction takes seconds from 0 to 60"},
      {"--bot-tap-interval 61", "--bot-tap-interval takes seconds from 0 to 60"},
      {"--bot-tap-interval soon", "--bot-tap-interval takes seconds"},
      {"--bot-aim-error -1", "--bot-aim-error takes a distance in pixels"},
      {"--bot-taps finger", "--bot-taps takes input or page, got \"finger\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_NE(Parse(c.line).error.find(c.message), std::string::npos) << Parse(c.line).error;
  }
}
