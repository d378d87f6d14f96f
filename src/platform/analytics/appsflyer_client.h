#pragma once
// The AppsFlyer attribution service: events with text values. Its outbox line:
//   {"eventName": "...", "eventValues": {"key": "text", ...}}
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/outbox.h"

// Receives the attribution service's notices, on the main thread.
class AppsFlyerConversionListener {
 public:
  virtual ~AppsFlyerConversionListener() = default;
  virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

class AppsFlyerClient {
 public:
  using EventValues = std::vector<std::pair<std::string, std::string>>;

  explicit AppsFlyerClient(AnalyticsOutbox outbox) : _outbox(std::move(outbox)) {}

  // The developer key and the application id stay inside the client.
  void InitSDK(const std::string& devKey, const std::string& appId, AppsFlyerConversionListener* listener);
  // Begins attribution; the listener hears this launch's conversion data once.
  void StartSDK();
  void SendEvent(const std::string& eventName, const EventValues& eventValues);

  // The client's own log.
  static void AFLog(std::string_view methodName, std::string_view text);

  const AnalyticsOutbox& Outbox() const { return _outbox; }

 private:
  AnalyticsOutbox _outbox;
  std::string _devKey;
  std::string _appId;
  AppsFlyerConversionListener* _listener = nullptr;
  bool _started = false;
};
