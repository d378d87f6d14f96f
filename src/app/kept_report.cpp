#include "app/kept_report.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/saturating.h"
#include "platform/analytics/analytics_services.h"
#include "platform/engine.h"
#include "platform/storage/player_prefs.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/profile_save_format.h"

namespace {
std::string Describe(const Profile& p) {
  return "level " + std::to_string(SaturatingAdd(p.LevelIndex, 1)) + " with " + std::to_string(p.Coins) + " coins";
}

// What the store's file holds of the profile, as a person reads it.
std::string Kept(const SettingsStore& store) {
  std::string kind;
  const std::optional<std::string> saved = store.SavedBytes(GameProgress::PROFILE_FILE, &kind);
  if (!saved) return "the store keeps no profile";
  Profile profile;
  std::string problem;
  if (kind != "text" || !ProfileSaveFormat::Read(*saved, profile, problem)) return "the store keeps a profile that cannot be read";
  return "the store keeps " + Describe(profile);
}

// The profile of this run when its last state is not the one the store holds.
std::optional<std::string> Lost(Engine& engine, const SettingsStore& store) {
  const Profile* profile = GameProgress::Loaded(engine);
  if (!profile || store.SavedBytes(GameProgress::PROFILE_FILE) == ProfileSaveFormat::Write(*profile)) return std::nullopt;
  return Describe(*profile);
}

void Say(const std::string& line) { std::printf("[railshot] %s\n", line.c_str()); }
}  // namespace

bool ReportWhatWasNotKept(Engine& engine) {
  bool lost = false;
  const SettingsStore& store = PlayerPrefs::Store(engine);
  const std::uint64_t failed = store.FailedWrites();
  if (!store.IsPersistent() && !store.IsReadOnly()) {
    Say("the settings store could not be opened: the progress of this run was not kept");
    lost = true;
  } else if (failed > 0) {
    const std::optional<std::string> profile = Lost(engine, store);
    std::string line = store.IsReadOnly() ? "the settings store " + store.NotWrittenBecause() + ": " + std::to_string(failed) + " of " +
                                                std::to_string(store.Writes()) + " saves were not kept"
                                          : std::to_string(failed) + " of " + std::to_string(store.Writes()) + " saves failed";
    line += "; " + Kept(store);
    line += profile ? "; this run's " + *profile + " was not kept" : ", this run's last profile";
    Say(line);
    lost = true;
  }
  if (const AnalyticsServices* analytics = engine.FindModule<AnalyticsServices>(); analytics && analytics->DroppedEvents() > 0) {
    const std::uint64_t dropped = analytics->DroppedEvents();
    Say(std::to_string(dropped) + " analytics event" + (dropped == 1 ? "" : "s") + " could not be written to the outboxes");
    lost = true;
  }
  std::fflush(stdout);
  return lost;
}
