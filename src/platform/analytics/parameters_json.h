#pragma once
// JSON forms of event parameters for the outboxes (used by the service clients only).
#include <nlohmann/json.hpp>

#include "platform/analytics/event_parameters.h"

using OutboxJson = nlohmann::ordered_json;  // keeps keys in the order they were written

OutboxJson ToJson(const ParameterValue& value);
OutboxJson ToJson(const EventParameters& parameters);
