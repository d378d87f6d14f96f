#pragma once
// A service's local outbox: one event per line, appended to a file that is created on first use.
// What stands in for sending here; nothing else reads or rewrites it. Each record is written whole
// or not at all: a write that fails part-way (a full disk) is cut back to the last complete line,
// and so is a torn last line left by a crash, before anything is appended.
#include <cstdint>
#include <filesystem>
#include <string>

class AnalyticsOutbox {
 public:
  explicit AnalyticsOutbox(std::filesystem::path file) : _file(std::move(file)) {}
  ~AnalyticsOutbox();
  AnalyticsOutbox(AnalyticsOutbox&& other) noexcept;
  AnalyticsOutbox& operator=(AnalyticsOutbox&&) = delete;

  // Appends one line. A file that cannot be opened is reported once and its events are dropped; a
  // failed write is reported once (until a write succeeds again) and drops only that event.
  void Append(const std::string& line);
  const std::filesystem::path& File() const { return _file; }
  // Events that could not be written.
  std::uint64_t Dropped() const { return _dropped; }

 private:
  bool Open();

  std::filesystem::path _file;
  int _fd = -1;
  bool _unusable = false;
  bool _failing = false;
  std::uint64_t _dropped = 0;
};
