/*
 * Turns each message into a single line, records it in every living LogCapture, then hands it to
 * an spdlog logger on stderr. Info, Warning and Error all go through Write, and captures get the
 * line before the logger's threshold can drop it. The capture list and the logger are
 * process-wide, made on first use.
 */
#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/quoted.h"

namespace {
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    // The _st logger takes no lock, so calls must not overlap between threads.
    auto l = spdlog::stderr_color_st("railshot");
    l->set_pattern("[%L] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  // Messages carry names and values from outside: one call is one line, whatever their bytes.
  const std::string line = OneLine(text);
  for (LogCapture* c : Captures()) c->_lines.push_back({level, line});
  // Passed as an argument, so braces in the text are not read as format fields.
  Logger().log(ToSpd(level), "{}", line);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetLevel(LogLevel threshold) { Logger().set_level(ToSpd(threshold)); }

bool ParseLevel(std::string_view text, LogLevel& out) {
  // Matches exactly, lower case only; on failure `out` keeps its old value.
  if (text == "info") out = LogLevel::Info;
  else if (text == "warn" || text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else return false;
  return true;
}
}  // namespace Log

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  // Removed by address, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Matching(std::string_view fragment) const {
  std::vector<std::string> out;
  for (const LogLine& l : _lines)
    if (l.text.find(fragment) != std::string::npos) out.push_back(l.text);
  return out;
}
