#pragma once
// The D2D analytics service: events with a typed parameter set. Its outbox line:
//   {"event": "...", "parameters": {"key": value, ...}}   (no "parameters" for a bare event)
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/analytics/outbox.h"

class D2DParameters {
 public:
  using Value = std::variant<std::int32_t, std::int64_t, double, std::string>;

  void Add(std::string key, std::int32_t value) { _entries.emplace_back(std::move(key), value); }
  void Add(std::string key, std::int64_t value) { _entries.emplace_back(std::move(key), value); }
  void Add(std::string key, double value) { _entries.emplace_back(std::move(key), value); }
  void Add(std::string key, std::string value) { _entries.emplace_back(std::move(key), std::move(value)); }
  const std::vector<std::pair<std::string, Value>>& Entries() const { return _entries; }

 private:
  std::vector<std::pair<std::string, Value>> _entries;
};

class D2DClient {
 public:
  explicit D2DClient(AnalyticsOutbox outbox) : _outbox(std::move(outbox)) {}

  // The application id and secret stay inside the client.
  void Init(const std::string& appId, const std::string& appSecret);
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const D2DParameters& parameters);

  const AnalyticsOutbox& Outbox() const { return _outbox; }

 private:
  AnalyticsOutbox _outbox;
  std::string _appId;
  std::string _appSecret;
};
