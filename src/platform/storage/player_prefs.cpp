#include "platform/storage/player_prefs.h"

SettingsStore& SettingsService::Store() {
  if (!_store) _store = SettingsStore::OpenInMemory();
  return *_store;
}

void PlayerPrefs::Use(Engine& engine, std::unique_ptr<SettingsStore> store) {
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

void PlayerPrefs::Use(std::unique_ptr<SettingsStore> store) { Engine::Current().Service<SettingsService>().Use(std::move(store)); }
SettingsStore& PlayerPrefs::Store() { return Engine::Current().Service<SettingsService>().Store(); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
