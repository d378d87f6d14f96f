#pragma once
// The game's log: three levels, one line per call (control bytes escaped, a long line cut).
// Tests capture lines with LogCapture.
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
void SetLevel(LogLevel threshold);
// Parses "info", "warn" or "error"; false when the text is none of them.
bool ParseLevel(std::string_view text, LogLevel& out);
}  // namespace Log

struct LogLine {
  LogLevel level;
  std::string text;
};

// While alive, every line (at any level) is also recorded here. Nested captures each see every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  // Lines whose text contains `fragment`, in order.
  std::vector<std::string> Matching(std::string_view fragment) const;
  bool Contains(std::string_view fragment) const { return !Matching(fragment).empty(); }
  void Clear() { _lines.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> _lines;
};
