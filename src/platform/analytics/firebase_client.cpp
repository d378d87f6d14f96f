/*
 * Builds one JSON line per event and passes it to Write, which logs the event's name if the level
 * allows and appends the line to the outbox.
 */
#include "platform/analytics/firebase_client.h"

#include "platform/analytics/parameters_json.h"
#include "platform/log.h"

std::string ToString(FirebaseDependencyStatus status) {
  switch (status) {
    case FirebaseDependencyStatus::Available: return "Available";
    case FirebaseDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case FirebaseDependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
  }
  return "?";
}

// Everything the local client needs is built in.
void FirebaseClient::CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> done) {
  // The answer comes on the caller's thread, before this call returns.
  if (done) done(FirebaseDependencyStatus::Available);
}

void FirebaseClient::LogEvent(const std::string& name) { Write(name, OutboxJson{{"name", name}}.dump()); }

void FirebaseClient::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  // Made an object from the start, so an empty list is written as {} and not as null.
  OutboxJson values = OutboxJson::object();
  for (const FirebaseParameter& p : parameters) std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  Write(name, OutboxJson{{"name", name}, {"parameters", values}}.dump());
}

void FirebaseClient::Write(const std::string& name, const std::string& line) {
  // Levels rise from Verbose to Error: at Warning the log line is left out, but the outbox still
  // gets the event.
  if (_logLevel <= FirebaseLogLevel::Info) Log::Info("Firebase LogEvent " + name);
  _outbox.Append(line);
}
