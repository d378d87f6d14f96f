#include "platform/analytics/outbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace {
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
}  // namespace

TEST(AnalyticsOutbox, ALaterRunAppendsToWhatEarlierRunsWrote) {
  TempDir dir;
  const auto file = dir.Path() / "analytics" / "service.jsonl";
  AnalyticsOutbox(file).Append(R"({"n":1})");
  AnalyticsOutbox second(file);
  second.Append(R"({"n":2})");
  second.Append(R"({"n":3})");
  EXPECT_EQ(ReadLines(file), (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":3})"}));
}

TEST(AnalyticsOutbox, AnOutboxThatCannotBeWrittenIsReportedOnce) {
  TempDir dir;
  std::ofstream(dir.Path() / "analytics") << "a file where the folder should be";
  LogCapture log;
  AnalyticsOutbox outbox(dir.Path() / "analytics" / "service.jsonl");
  outbox.Append("{}");
  outbox.Append("{}");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("service.jsonl"), std::string::npos);
}
