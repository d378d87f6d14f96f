/*
 * Holds the quit flag, the saved-data folder and the escape handler for the whole process. Quit
 * just raises the flag, which stays up until ClearQuitRequest.
 */
#include "platform/device/application.h"

#include "platform/storage/settings_store.h"

namespace {
bool g_quit = false;
std::filesystem::path g_dataPath;
std::function<void()>& EscapeHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

namespace Application {
void Quit() { g_quit = true; }
bool IsQuitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }
void SetEscapeHandler(std::function<void()> handler) { EscapeHandler() = std::move(handler); }
void HandleEscape() {
  // Calling an empty std::function throws, hence the test.
  if (EscapeHandler()) EscapeHandler()();
}
void SetPersistentDataPath(std::filesystem::path path) { g_dataPath = std::move(path); }
// An empty path means none was set.
std::filesystem::path PersistentDataPath() { return g_dataPath.empty() ? SettingsStore::DefaultDataDir() : g_dataPath; }
}  // namespace Application
