/*
 * Checks that arbitrary bytes become short text on a single line, first through the quoting
 * functions alone and then through the log, which has to keep its line bounded whatever it is
 * handed. The last test covers name suggestions: very long inputs must give none, while small
 * slips must still find their match.
 */
#include "platform/quoted.h"

#include <gtest/gtest.h>

#include "platform/content/nearest_name.h"
#include "platform/log.h"

TEST(Quoted, AnyBytesBecomeOneShortReadableValue) {
  const struct {
    const char* name;
    std::string value;
    // Counted in bytes, without the quotes and the note after a cut. "ab✓✓" is 2 + 3 + 3 = 8
    // bytes; a cut at 4 would split the first tick, so only "ab" stays.
    std::size_t limit;
    const char* expected;
  } cases[] = {
      {"plain", "Pistol", QUOTED_LIMIT, R"("Pistol")"},
      {"quotes and backslashes", R"(a"b\c)", QUOTED_LIMIT, R"("a\"b\\c")"},
      {"a newline would split the message", "Pis\ntol\r\t", QUOTED_LIMIT, R"("Pis\ntol\r\t")"},
      {"terminal escapes and NUL", std::string("\x1b[2J\0x", 6), QUOTED_LIMIT, R"("\x1b[2J\x00x")"},
      {"UTF-8 stays", "Åxe ✓", QUOTED_LIMIT, "\"Åxe ✓\""},
      {"bytes that are not UTF-8", "\xff\xc3(\xed\xa0\x80", QUOTED_LIMIT, R"("\xff\xc3(\xed\xa0\x80")"},
      {"cut with its length", std::string(1'000'000, 'x'), 5, R"("xxxxx..." (1000000 bytes))"},
      {"never half a character", "ab✓✓", 4, R"("ab..." (8 bytes))"},
      {"exactly at the limit", "abcde", 5, R"("abcde")"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.value, c.limit), c.expected) << c.name;
  EXPECT_EQ(Shown(std::string(200, 'n'), 3), "nnn... (200 bytes)");
  EXPECT_EQ(OneLine("a\nb\x07", 10), R"(a\nb\x07)");
  EXPECT_EQ(OneLine(std::string(50, 'z'), 10), "zzzzzzzzzz... (50 bytes in all)");
}

TEST(Quoted, TheLogKeepsEveryMessageOnOneLine) {
  LogCapture log;
  // The newline and the escape come early, so their escaped forms survive the cut that the long
  // tail forces.
  Log::Warning("weapon \"Ax\ne\": \x1b[31mred" + std::string(LINE_LIMIT * 3, '!'));
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& line = log.Lines()[0].text;
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\x1b'), std::string::npos);
  EXPECT_NE(line.find(R"(weapon "Ax\ne": \x1b[31mred)"), std::string::npos) << line.substr(0, 80);
  EXPECT_LT(line.size(), LINE_LIMIT + 100);
  EXPECT_NE(line.find("bytes in all)"), std::string::npos);
}

TEST(NearestNameTest, AHugeOrFarNameIsComparedOnlyAsFarAsItCouldMatch) {
  std::vector<std::string> known = {"RigidBody", "SphereCollider", std::string(100'000, 'a')};
  for (int i = 0; i < 1000; ++i) known.push_back("Component" + std::to_string(i));
  // A million letters against every name: no row per pair of names, no suggestion.
  EXPECT_EQ(NearestName(std::string(1'000'000, 'R'), known), "");
  // The same 100,000 letters are in the list, so even an exact match is refused at this length.
  EXPECT_EQ(NearestName(std::string(100'000, 'a'), known), "") << "past the longest name a slip could be";
  EXPECT_EQ(NearestName("SphreCollider", known), "SphereCollider");
  // Component990 to Component999 are one letter away as well; the expected answer comes earlier in
  // the list.
  EXPECT_EQ(NearestName("Component99x", known), "Component99");
  EXPECT_EQ(DidYouMean("RigidBdoy", known), " (did you mean \"RigidBody\"?)");
}
