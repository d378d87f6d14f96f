/*
 * Turns each parameter value into JSON of its own type, with null for an absent one.
 */
#include "platform/analytics/parameters_json.h"

OutboxJson ToJson(const ParameterValue& value) {
  return std::visit(
      [](const auto& v) -> OutboxJson {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return nullptr;
        else return v;
      },
      value);
}

OutboxJson ToJson(const EventParameters& parameters) {
  // Without parameters the result is {} and not null.
  OutboxJson out = OutboxJson::object();
  for (const auto& [key, value] : parameters) out[key] = ToJson(value);
  return out;
}
