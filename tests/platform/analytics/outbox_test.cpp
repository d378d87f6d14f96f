/*
 * Checks that the outbox keeps a file of whole lines, one record each, across runs and failures.
 * The tests append records, then read the file back and look at the captured log. A record that
 * cannot be written is dropped, and the trouble is logged once rather than for each record. The
 * failures are real ones: a file in the folder's place, a file size limit and a line cut short.
 */
#include "platform/analytics/outbox.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace {
// A last line without a newline is returned too, so a torn record would show up in the comparison.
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
  // The temporary ends with the statement, so the first run is over before the second opens the
  // file. The folder does not exist yet and has to be made by the outbox.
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

namespace {
// Files of this process may grow to `bytes` beyond `file`'s size while it lives, as on a disk that
// has that much room left.
class DiskRoom {
 public:
  // Growing a file past the limit raises SIGXFSZ, which would end the process; ignored, it leaves
  // the write to fail with an error. Only the soft limit is lowered, so it can be raised again.
  // The file must already exist, as file_size throws otherwise.
  DiskRoom(const std::filesystem::path& file, std::uintmax_t bytes) {
    getrlimit(RLIMIT_FSIZE, &_saved);
    _oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _saved;
    limit.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(file) + bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskRoom() {
    // The limit goes first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &_saved);
    signal(SIGXFSZ, _oldHandler);
  }

 private:
  rlimit _saved{};
  void (*_oldHandler)(int) = nullptr;
};
}  // namespace

TEST(AnalyticsOutbox, ARecordIsWrittenWholeOrNotAtAllOnAFullDisk) {
  TempDir dir;
  const auto file = dir.Path() / "service.jsonl";
  AnalyticsOutbox outbox(file);
  outbox.Append(R"({"n":1})");
  LogCapture log;
  {
    // The first record takes 8 bytes with its newline, so the file may reach 18: room for the
    // start of the next record but not for all of it.
    DiskRoom room(file, 10);
    outbox.Append(R"({"n":2,"padding":"longer than the room left on the disk"})");
    outbox.Append(R"({"n":3,"padding":"longer than the room left on the disk"})");
  }
  EXPECT_EQ(log.Matching("cannot be written").size(), 1u) << "reported once while the disk stays full";
  EXPECT_EQ(outbox.Dropped(), 2u);
  outbox.Append(R"({"n":4})");
  // Record 4 directly follows record 1, so no piece of the failed ones was left between them.
  EXPECT_EQ(ReadLines(file), (std::vector<std::string>{R"({"n":1})", R"({"n":4})"}));
}

TEST(AnalyticsOutbox, ATornLastLineLeftByACrashIsRemovedBeforeAppending) {
  TempDir dir;
  const auto file = dir.Path() / "service.jsonl";
  // Two complete lines and a third that stops before its newline; only the third may go.
  std::ofstream(file) << "{\"n\":1}\n{\"n\":2}\n{\"n\":3,\"pad";
  LogCapture log;
  AnalyticsOutbox(file).Append(R"({"n":4})");
  EXPECT_EQ(ReadLines(file), (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":4})"}));
  EXPECT_TRUE(log.Contains("torn last line"));
}
