#include "progression/game_progress.h"

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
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
  if (PlayerPrefs::HasKey(PROFILE_FILE)) {
    const std::string text = PlayerPrefs::GetString(PROFILE_FILE);
    std::string problem;
    if (!ProfileSaveFormat::Read(text, *loaded, problem)) {
      loaded = std::make_unique<::Profile>();
      KeepUnreadable(text, problem);
    }
  }
  loaded->OnChanged.Subscribe<&GameProgress::Save>();
  return loaded.get();
}

void GameProgress::Save() { PlayerPrefs::SetString(PROFILE_FILE, ProfileSaveFormat::Write(*Profile())); }

void GameProgress::Delete() { PlayerPrefs::DeleteKey(PROFILE_FILE); }

void GameProgress::KeepUnreadable(const std::string& text, const std::string& problem) {
  // The unreadable text stays under PROFILE_FILE until the first save; a backup already holding
  // the same text is not made again, and an earlier, different one is never replaced.
  std::string key = PROFILE_BACKUP;
  for (int n = 2; PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key) != text; ++n)
    key = std::string(PROFILE_BACKUP) + "." + std::to_string(n);
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, text);
  Log::Error(std::string("The saved profile \"") + PROFILE_FILE + "\" cannot be read (" + problem + "); it is kept under \"" +
             key + "\" and a fresh profile is used");
}
