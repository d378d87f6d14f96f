#include "progression/game_progress.h"

#include <memory>
#include <optional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/storage/player_prefs.h"
#include "progression/profile_save_format.h"

namespace {
// Holds the loaded profile for the engine's lifetime, so a new engine (a test) starts unloaded.
struct LoadedProfile : EngineModule {
  std::unique_ptr<Profile> profile;
};
}  // namespace

Profile* GameProgress::Profile() {
  std::unique_ptr<::Profile>& loaded = Engine::Current().Service<LoadedProfile>().profile;
  if (loaded) return loaded.get();
  loaded = std::make_unique<::Profile>();
  std::string kind;
  // Read by its bytes whatever kind of value it was stored as, so that nothing is taken for empty.
  if (const std::optional<std::string> text = PlayerPrefs::Store().GetBytes(PROFILE_FILE, &kind)) {
    std::string problem;
    const bool readable = ProfileSaveFormat::ReadStored(*text, kind, *loaded, problem);
    if (!readable) {
      loaded = std::make_unique<::Profile>();
      KeepUnreadable(*text, problem);
    }
    loaded->OnChanged.Subscribe<&GameProgress::Save>();
    // The main key holds a readable text at once, not the bad value until the first change.
    if (!readable || kind != "text") Save();
    return loaded.get();
  }
  loaded->OnChanged.Subscribe<&GameProgress::Save>();
  return loaded.get();
}

const Profile* GameProgress::Loaded() {
  const LoadedProfile* loaded = Engine::Current().FindModule<LoadedProfile>();
  return loaded ? loaded->profile.get() : nullptr;
}

void GameProgress::Save() { PlayerPrefs::SetString(PROFILE_FILE, ProfileSaveFormat::Write(*Profile())); }

void GameProgress::Delete() { PlayerPrefs::DeleteKey(PROFILE_FILE); }

void GameProgress::KeepUnreadable(const std::string& text, const std::string& problem) {
  // The value is copied as it is stored (its kind and bytes); a backup already holding the same
  // bytes is not made again, and an earlier, different one is never replaced.
  SettingsStore& store = PlayerPrefs::Store();
  std::string key = PROFILE_BACKUP;
  for (int n = 2; store.HasKey(key) && store.GetBytes(key) != text; ++n) key = std::string(PROFILE_BACKUP) + "." + std::to_string(n);
  if (!store.HasKey(key)) store.CopyValue(PROFILE_FILE, key);
  Log::Error(std::string("The saved profile ") + Quoted(PROFILE_FILE) + " cannot be read (" + problem + "); it is kept under " +
             Quoted(key) + " and a fresh profile is used");
}
