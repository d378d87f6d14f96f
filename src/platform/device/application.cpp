/*
 * Keeps the quit flag, the data folder and the back-key handler in one state object per engine,
 * reached through the engine's session.
 */
#include "platform/device/application.h"

#include "platform/engine.h"
#include "platform/storage/settings_store.h"

namespace {
struct ApplicationState {
  // Stays set until ClearQuitRequest.
  bool quit = false;
  std::filesystem::path dataPath;
  std::function<void()> escape;
};

ApplicationState& State(Engine& engine) { return engine.Session<ApplicationState>(); }
}  // namespace

namespace Application {
void Quit(Engine& engine) { State(engine).quit = true; }
bool IsQuitRequested(Engine& engine) { return State(engine).quit; }
void ClearQuitRequest(Engine& engine) { State(engine).quit = false; }
void SetEscapeHandler(Engine& engine, std::function<void()> handler) { State(engine).escape = std::move(handler); }
void HandleEscape(Engine& engine) {
  // Calling an empty std::function would throw, so a missing handler is skipped.
  if (const auto& escape = State(engine).escape) escape();
}
void SetPersistentDataPath(Engine& engine, std::filesystem::path path) { State(engine).dataPath = std::move(path); }
std::filesystem::path PersistentDataPath(Engine& engine) {
  const std::filesystem::path& path = State(engine).dataPath;
  // An empty path means not set, so setting an empty one brings the default back.
  return path.empty() ? SettingsStore::DefaultDataDir() : path;
}
}  // namespace Application
