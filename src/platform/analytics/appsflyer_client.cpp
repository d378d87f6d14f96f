/*
 * Stands in for the attribution service: events become JSON lines in the outbox, and starting
 * gives the listener a fixed answer. InitSDK must precede StartSDK, or no listener is told.
 */
#include "platform/analytics/appsflyer_client.h"

#include "platform/analytics/parameters_json.h"
#include "platform/log.h"

void AppsFlyerClient::InitSDK(const std::string& devKey, const std::string& appId, AppsFlyerConversionListener* listener) {
  _devKey = devKey;
  _appId = appId;
  // Not owned: it must stay valid until StartSDK, which clears the pointer before calling it.
  _listener = listener;
}

void AppsFlyerClient::StartSDK() {
  if (_started) return;
  _started = true;
  // There is no attribution service here: every install is organic.
  if (AppsFlyerConversionListener* l = std::exchange(_listener, nullptr)) l->OnConversionDataSuccess(R"({"af_status":"Organic"})");
}

void AppsFlyerClient::SendEvent(const std::string& eventName, const EventValues& eventValues) {
  OutboxJson values = OutboxJson::object();
  // A repeated key keeps its last value.
  for (const auto& [key, text] : eventValues) values[key] = text;
  _outbox.Append(OutboxJson{{"eventName", eventName}, {"eventValues", values}}.dump());
}

void AppsFlyerClient::AFLog(std::string_view methodName, std::string_view text) {
  Log::Info("AppsFlyer " + std::string(methodName) + ": " + std::string(text));
}
