/*
 * Forwards each settings call to the store in the engine's SettingsService, looked up anew every
 * time, so a store given to Use serves the very next call.
 */
#include "platform/storage/player_prefs.h"

SettingsStore& SettingsService::Store() {
  // Opened on first demand and then kept; values written here are not carried over when Use brings
  // another store.
  if (!_store) _store = SettingsStore::OpenInMemory();
  return *_store;
}

void PlayerPrefs::Use(Engine& engine, std::unique_ptr<SettingsStore> store) {
  // The previous store is destroyed here, so references obtained earlier from Store must not be
  // used afterwards.
  engine.Service<SettingsService>().Use(std::move(store));
}
SettingsStore& PlayerPrefs::Store(Engine& engine) { return engine.Service<SettingsService>().Store(); }

bool PlayerPrefs::HasKey(Engine& engine, std::string_view key) { return Store(engine).HasKey(key); }
int PlayerPrefs::GetInt(Engine& engine, std::string_view key, int defaultValue) { return Store(engine).GetInt(key, defaultValue); }
std::string PlayerPrefs::GetString(Engine& engine, std::string_view key, std::string_view defaultValue) {
  return Store(engine).GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(Engine& engine, std::string_view key, int value) { Store(engine).SetInt(key, value); }
void PlayerPrefs::SetString(Engine& engine, std::string_view key, std::string_view value) {
  Store(engine).SetString(key, value);
}
void PlayerPrefs::DeleteKey(Engine& engine, std::string_view key) { Store(engine).DeleteKey(key); }
