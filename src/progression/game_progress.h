#pragma once
// The one profile of the installation, per engine: loaded from the engine's settings store on first
// use and saved whole on every change. It lives as long as the engine.
#include "progression/profile.h"

class Engine;

class GameProgress {
 public:
  static constexpr const char* PROFILE_FILE = "Profile.save";
  // Where a saved text that cannot be read is kept; later ones get ".2", ".3", ...
  static constexpr const char* PROFILE_BACKUP = "Profile.save.bad";

  // The engine's loaded profile: read from the store, or fresh (nothing written until its first change).
  static ::Profile* Profile(Engine& engine);
  // The engine's profile when it has been loaded, else nullptr (reads nothing).
  static const ::Profile* Loaded(Engine& engine);
  static void Save(Engine& engine);
  // Removes the saved text; the loaded profile stays in memory.
  static void Delete(Engine& engine);

 private:
  static void KeepUnreadable(Engine& engine, const std::string& text, const std::string& problem);
};
