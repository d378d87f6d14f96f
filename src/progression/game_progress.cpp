#include "progression/game_progress.h"

#include <memory>
#include <optional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/storage/player_prefs.h"
#include "progression/profile_save_format.h"

namespace {
// The engine's loaded profile, saved on each of its changes.
struct LoadedProfile {
  explicit LoadedProfile(Engine& e) : engine(e) {}
  void Save() { GameProgress::Save(engine); }
  Engine& engine;
  std::unique_ptr<Profile> profile;
};
}  // namespace

Profile* GameProgress::Profile(Engine& engine) {
  LoadedProfile& session = engine.Session<LoadedProfile>();
  std::unique_ptr<::Profile>& loaded = session.profile;
  if (loaded) return loaded.get();
  loaded = std::make_unique<::Profile>(&engine);
  std::string kind;
  // Read by its bytes whatever kind of value it was stored as, so that nothing is taken for empty.
  if (const std::optional<std::string> text = PlayerPrefs::Store(engine).GetBytes(PROFILE_FILE, &kind)) {
    std::string problem;
    const bool readable = ProfileSaveFormat::ReadStored(*text, kind, *loaded, problem);
    if (!readable) {
      loaded = std::make_unique<::Profile>(&engine);
      KeepUnreadable(engine, *text, problem);
    }
    loaded->OnChanged.Subscribe<&LoadedProfile::Save>(&session);
    // The main key holds a readable text at once, not the bad value until the first change.
    if (!readable || kind != "text") Save(engine);
    return loaded.get();
  }
  loaded->OnChanged.Subscribe<&LoadedProfile::Save>(&session);
  return loaded.get();
}

const Profile* GameProgress::Loaded(Engine& engine) { return engine.Session<LoadedProfile>().profile.get(); }

void GameProgress::Save(Engine& engine) {
  PlayerPrefs::SetString(engine, PROFILE_FILE, ProfileSaveFormat::Write(*Profile(engine)));
}

void GameProgress::Delete(Engine& engine) { PlayerPrefs::DeleteKey(engine, PROFILE_FILE); }

void GameProgress::KeepUnreadable(Engine& engine, const std::string& text, const std::string& problem) {
  // The value is copied as it is stored (its kind and bytes); a backup already holding the same
  // bytes is not made again, and an earlier, different one is never replaced.
  SettingsStore& store = PlayerPrefs::Store(engine);
  std::string key = PROFILE_BACKUP;
  for (int n = 2; store.HasKey(key) && store.GetBytes(key) != text; ++n) key = std::string(PROFILE_BACKUP) + "." + std::to_string(n);
  if (!store.HasKey(key)) store.CopyValue(PROFILE_FILE, key);
  Log::Error(std::string("The saved profile ") + Quoted(PROFILE_FILE) + " cannot be read (" + problem + "); it is kept under " +
             Quoted(key) + " and a fresh profile is used");
}
