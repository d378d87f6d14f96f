#pragma once
// One outside analytics service behind the analytics hub: converts an event's parameters to the
// service's form and hands it to the service's client. The base does nothing.
#include <string>

#include "platform/analytics/event_parameters.h"
#include "platform/asset.h"

class AnalyticsProvider : public Asset {
  RS_REFLECT(AnalyticsProvider, Asset)

 public:
  virtual void Init() {}
  virtual void SendEvent(const std::string& /*eventName*/, const EventParameters& /*parameters*/) {}
  virtual void SwitchGame() {}

 protected:
  // A value as text: integers in decimal, booleans as "True" or "False", an absent value empty.
  static std::string ToText(const ParameterValue& value);
  // A key, id or secret of the build: the environment variable, when set, wins over the content's
  // value. Neither ever reaches a log or an outbox.
  static std::string BuildSetting(const std::string& authored, const char* environmentVariable);
};
