#pragma once
// The game's way to the settings store: static calls on the store the engine holds. The app hands
// the engine the store it opened at start-up; until then (and in tests) the store is in memory.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/storage/settings_store.h"

class SettingsService : public EngineModule {
 public:
  // The store in use; an in-memory one when none was given.
  SettingsStore& Store();
  void Use(std::unique_ptr<SettingsStore> store) { _store = std::move(store); }

 private:
  std::unique_ptr<SettingsStore> _store;
};

namespace PlayerPrefs {
// Replaces the engine's store (the app calls this once, before the game reads settings).
void Use(Engine& engine, std::unique_ptr<SettingsStore> store);
SettingsStore& Store(Engine& engine);

bool HasKey(Engine& engine, std::string_view key);
int GetInt(Engine& engine, std::string_view key, int defaultValue = 0);
std::string GetString(Engine& engine, std::string_view key, std::string_view defaultValue = {});
void SetInt(Engine& engine, std::string_view key, int value);
void SetString(Engine& engine, std::string_view key, std::string_view value);
void DeleteKey(Engine& engine, std::string_view key);

}  // namespace PlayerPrefs
