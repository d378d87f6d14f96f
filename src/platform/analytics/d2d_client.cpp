/*
 * Turns each event into one JSON line for the outbox, with or without parameters.
 */
#include "platform/analytics/d2d_client.h"

#include "platform/analytics/parameters_json.h"

void D2DClient::Init(const std::string& appId, const std::string& appSecret) {
  _appId = appId;
  _appSecret = appSecret;
}

void D2DClient::SendEvent(const std::string& eventName) { _outbox.Append(OutboxJson{{"event", eventName}}.dump()); }

void D2DClient::SendEvent(const std::string& eventName, const D2DParameters& parameters) {
  OutboxJson values = OutboxJson::object();
  for (const auto& [key, value] : parameters.Entries()) {
    auto& slot = values[key];
    // Assigns the value with its held type, so the number 7 is written as 7 and the text "7" keeps
    // its quotes.
    std::visit([&slot](const auto& v) { slot = v; }, value);
  }
  _outbox.Append(OutboxJson{{"event", eventName}, {"parameters", values}}.dump());
}
