#include "platform/analytics/analytics_services.h"

#include <cstdlib>

namespace {
std::filesystem::path& DataFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "railshot";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/railshot";
  return "railshot-data";
}

AnalyticsOutbox OutboxOf(const char* service) { return AnalyticsOutbox(Analytics::OutboxFolder() / (std::string(service) + ".jsonl")); }
}  // namespace

AnalyticsServices::AnalyticsServices()
    : _appsFlyer(OutboxOf("appsflyer")),
      _d2d(OutboxOf("d2d")),
      _facebook(OutboxOf("facebook")),
      _firebase(OutboxOf("firebase")),
      _metrica(OutboxOf("metrica")) {}

namespace Analytics {
void SetDataFolder(std::filesystem::path dataDir) { DataFolder() = std::move(dataDir); }

std::filesystem::path OutboxFolder() {
  return (DataFolder().empty() ? DefaultDataFolder() : DataFolder()) / "analytics";
}

AnalyticsServices& Services() { return Engine::Current().Service<AnalyticsServices>(); }
}  // namespace Analytics
