/*
 * Turns each app event into one JSON line and appends it to the outbox at once.
 */
#include "platform/analytics/facebook_client.h"

#include "platform/analytics/parameters_json.h"

void FacebookClient::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                 const EventParameters& parameters) {
  // valueToSum starts as null, so its key is written even when there is no value.
  OutboxJson line{{"logEvent", logEvent}, {"valueToSum", nullptr}, {"parameters", ToJson(parameters)}};
  if (valueToSum) line["valueToSum"] = *valueToSum;
  _outbox.Append(line.dump());
}
