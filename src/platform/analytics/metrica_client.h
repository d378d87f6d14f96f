#pragma once
// The Metrica analytics service. Reported events are buffered and written together when asked to
// send the buffer (and when the client goes, so that none is lost). Its outbox line:
//   {"message": "...", "parameters": {"key": value, ...}}
#include <string>
#include <vector>

#include "platform/analytics/event_parameters.h"
#include "platform/analytics/outbox.h"

class MetricaClient {
 public:
  explicit MetricaClient(AnalyticsOutbox outbox) : _outbox(std::move(outbox)) {}
  ~MetricaClient() { SendEventsBuffer(); }
  MetricaClient(const MetricaClient&) = delete;
  MetricaClient& operator=(const MetricaClient&) = delete;

  void ReportEvent(const std::string& message, const EventParameters& parameters);
  // Sends the buffered events at once.
  void SendEventsBuffer();

  const AnalyticsOutbox& Outbox() const { return _outbox; }

 private:
  AnalyticsOutbox _outbox;
  std::vector<std::string> _buffer;
};
