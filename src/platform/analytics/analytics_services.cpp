/*
 * Gives each analytics client an outbox file of its own and chooses the folder they share. The
 * constructor asks OutboxFolder for the paths, so a folder set with SetDataFolder counts only for
 * a set of clients made after it.
 */
#include "platform/analytics/analytics_services.h"

#include "platform/device/application.h"

namespace {
// The engine's own data folder for the outboxes, when it was given one.
struct AnalyticsDataFolder {
  std::filesystem::path folder;
};

AnalyticsOutbox OutboxOf(Engine& engine, const char* service) {
  return AnalyticsOutbox(Analytics::OutboxFolder(engine) / (std::string(service) + ".jsonl"));
}
}  // namespace

AnalyticsServices::AnalyticsServices(Engine& engine)
    : _appsFlyer(OutboxOf(engine, "appsflyer")),
      _d2d(OutboxOf(engine, "d2d")),
      _facebook(OutboxOf(engine, "facebook")),
      _firebase(OutboxOf(engine, "firebase")),
      _metrica(OutboxOf(engine, "metrica")) {}

// Metrica events still waiting in its buffer are not in the sum; they count only once a write has
// failed.
std::uint64_t AnalyticsServices::DroppedEvents() const {
  return _appsFlyer.Outbox().Dropped() + _d2d.Outbox().Dropped() + _facebook.Outbox().Dropped() +
         _firebase.Outbox().Dropped() + _metrica.Outbox().Dropped();
}

namespace Analytics {
void SetDataFolder(Engine& engine, std::filesystem::path dataDir) {
  engine.Session<AnalyticsDataFolder>().folder = std::move(dataDir);
}

std::filesystem::path OutboxFolder(Engine& engine) {
  const std::filesystem::path& own = engine.Session<AnalyticsDataFolder>().folder;
  const std::filesystem::path data = own.empty() ? Application::PersistentDataPath(engine) : own;
  // An empty folder is passed on as empty, since appending would give the relative path
  // "analytics".
  return data.empty() ? data : data / "analytics";
}

AnalyticsServices& Services(Engine& engine) { return engine.Service<AnalyticsServices>(); }
}  // namespace Analytics
