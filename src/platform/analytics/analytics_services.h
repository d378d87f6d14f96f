#pragma once
// The clients of the outside analytics services, one set per engine. Each writes its events to
// its own outbox, <data folder>/analytics/<service>.jsonl.
#include <cstdint>
#include <filesystem>

#include "platform/analytics/appsflyer_client.h"
#include "platform/analytics/d2d_client.h"
#include "platform/analytics/facebook_client.h"
#include "platform/analytics/firebase_client.h"
#include "platform/analytics/metrica_client.h"
#include "platform/engine.h"

class AnalyticsServices : public EngineModule {
 public:
  explicit AnalyticsServices(Engine& engine);  // outboxes in Analytics::OutboxFolder(engine)

  AppsFlyerClient& AppsFlyer() { return _appsFlyer; }
  D2DClient& D2D() { return _d2d; }
  FacebookClient& Facebook() { return _facebook; }
  FirebaseClient& Firebase() { return _firebase; }
  MetricaClient& Metrica() { return _metrica; }
  // Events that some outbox could not write.
  std::uint64_t DroppedEvents() const;

 private:
  AppsFlyerClient _appsFlyer;
  D2DClient _d2d;
  FacebookClient _facebook;
  FirebaseClient _firebase;
  MetricaClient _metrica;
};

namespace Analytics {
// A data folder of their own for the engine's outboxes; without one they follow the player's data
// folder (Application::PersistentDataPath). Clients made from now on write below it.
void SetDataFolder(Engine& engine, std::filesystem::path dataDir);
// <data folder>/analytics; empty when there is no data folder at all (no home folder).
std::filesystem::path OutboxFolder(Engine& engine);
// The engine's clients.
AnalyticsServices& Services(Engine& engine);
}  // namespace Analytics
