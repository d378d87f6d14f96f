/*
 * Keeps an event's parameters in a list searched from front to back, so each key occurs once and
 * stays where it was first set.
 */
#include "platform/analytics/event_parameters.h"

EventParameters::EventParameters(std::initializer_list<Entry> entries) {
  // Going through Set makes a repeated key keep its first position and take its last value.
  for (const Entry& e : entries) Set(e.first, e.second);
}

void EventParameters::Set(std::string key, ParameterValue value) {
  for (Entry& e : _entries)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  _entries.emplace_back(std::move(key), std::move(value));
}

const ParameterValue* EventParameters::Find(std::string_view key) const {
  for (const Entry& e : _entries)
    if (e.first == key) return &e.second;
  return nullptr;
}
