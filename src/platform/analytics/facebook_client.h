#pragma once
// The Facebook app-events service. Its outbox line:
//   {"logEvent": "...", "valueToSum": number or null, "parameters": {"key": value, ...}}
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/event_parameters.h"
#include "platform/analytics/outbox.h"

class FacebookClient {
 public:
  explicit FacebookClient(AnalyticsOutbox outbox) : _outbox(std::move(outbox)) {}

  bool IsInitialized() const { return _initialized; }
  void Init() { _initialized = true; }
  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum, const EventParameters& parameters);
  // The applications the events are counted for; the ids stay inside the client.
  void SetAppIds(std::vector<std::string> appIds) { _appIds = std::move(appIds); }

  const AnalyticsOutbox& Outbox() const { return _outbox; }

 private:
  AnalyticsOutbox _outbox;
  std::vector<std::string> _appIds;
  bool _initialized = false;
};
