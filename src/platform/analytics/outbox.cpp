#include "platform/analytics/outbox.h"

#include <system_error>

#include "platform/log.h"

void AnalyticsOutbox::Append(const std::string& line) {
  if (_failed) return;
  if (!_out.is_open()) {
    if (!_file.has_parent_path()) {
      _failed = true;
      Log::Error("analytics outbox " + _file.string() + ": there is no data folder to keep it in");
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    _out.open(_file, std::ios::app);
    if (!_out) {
      _failed = true;
      Log::Error("analytics outbox " + _file.string() + " cannot be written" + (ec ? ": " + ec.message() : std::string()));
      return;
    }
  }
  _out << line << '\n';
  _out.flush();
}
