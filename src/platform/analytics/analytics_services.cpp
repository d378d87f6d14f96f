#include "platform/analytics/analytics_services.h"

#include "platform/device/application.h"

namespace {
std::filesystem::path& DataFolder() {
  static std::filesystem::path folder;
  return folder;
}

AnalyticsOutbox OutboxOf(const char* service) { return AnalyticsOutbox(Analytics::OutboxFolder() / (std::string(service) + ".jsonl")); }
}  // namespace

AnalyticsServices::AnalyticsServices()
    : _appsFlyer(OutboxOf("appsflyer")),
      _d2d(OutboxOf("d2d")),
      _facebook(OutboxOf("facebook")),
      _firebase(OutboxOf("firebase")),
      _metrica(OutboxOf("metrica")) {}

std::uint64_t AnalyticsServices::DroppedEvents() const {
  return _appsFlyer.Outbox().Dropped() + _d2d.Outbox().Dropped() + _facebook.Outbox().Dropped() +
         _firebase.Outbox().Dropped() + _metrica.Outbox().Dropped();
}

namespace Analytics {
void SetDataFolder(std::filesystem::path dataDir) { DataFolder() = std::move(dataDir); }

std::filesystem::path OutboxFolder() {
  const std::filesystem::path data = DataFolder().empty() ? Application::PersistentDataPath(Engine::Current()) : DataFolder();
  return data.empty() ? data : data / "analytics";
}

AnalyticsServices& Services(Engine& engine) { return engine.Service<AnalyticsServices>(); }
AnalyticsServices& Services() { return Engine::Current().Service<AnalyticsServices>(); }
}  // namespace Analytics
