#pragma once
// The Firebase analytics service. Its outbox line:
//   {"name": "...", "parameters": {"key": value, ...}}   (no "parameters" for a bare event)
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/analytics/outbox.h"

enum class FirebaseDependencyStatus { Available, UnavailableMissing, UnavailableUpdateRequired };
std::string ToString(FirebaseDependencyStatus status);

enum class FirebaseLogLevel { Verbose, Debug, Info, Warning, Error };

struct FirebaseParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

class FirebaseClient {
 public:
  explicit FirebaseClient(AnalyticsOutbox outbox) : _outbox(std::move(outbox)) {}

  // Checks (and would repair) what the client needs; the answer may come on another thread.
  void CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> done);
  // Events are written to the log too while the level is Info or lower.
  void SetLogLevel(FirebaseLogLevel level) { _logLevel = level; }
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);

  const AnalyticsOutbox& Outbox() const { return _outbox; }

 private:
  void Write(const std::string& name, const std::string& line);

  AnalyticsOutbox _outbox;
  FirebaseLogLevel _logLevel = FirebaseLogLevel::Info;
};
