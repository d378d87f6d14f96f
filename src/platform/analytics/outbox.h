#pragma once
// A service's local outbox: one event per line, appended to a file that is created on first use.
// What stands in for sending here; nothing else reads or rewrites it.
#include <filesystem>
#include <fstream>
#include <string>

class AnalyticsOutbox {
 public:
  explicit AnalyticsOutbox(std::filesystem::path file) : _file(std::move(file)) {}

  // Appends one line; a file that cannot be written is reported once and its events are dropped.
  void Append(const std::string& line);
  const std::filesystem::path& File() const { return _file; }

 private:
  std::filesystem::path _file;
  std::ofstream _out;
  bool _failed = false;
};
