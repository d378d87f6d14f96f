/*
 * Turns events into JSON lines at once but holds them in memory until the buffer is sent.
 */
#include "platform/analytics/metrica_client.h"

#include "platform/analytics/parameters_json.h"

void MetricaClient::ReportEvent(const std::string& message, const EventParameters& parameters) {
  _buffer.push_back(OutboxJson{{"message", message}, {"parameters", ToJson(parameters)}}.dump());
}

void MetricaClient::SendEventsBuffer() {
  for (const std::string& line : _buffer) _outbox.Append(line);
  // Without this the next send, at the latest the destructor's, would write the same events again.
  _buffer.clear();
}
