#pragma once
// The running application: quitting, and what the back key (Escape in the window) does.
#include <filesystem>
#include <functional>

namespace Application {
// Asks the main loop to stop after the current frame.
void Quit();
bool IsQuitRequested();
void ClearQuitRequest();

// The window manager installs this to close its top window; without one the key does nothing.
void SetEscapeHandler(std::function<void()> handler);
void HandleEscape();

// The folder of the player's saved data (the settings store, analytics outboxes, screenshots).
// The app sets it from --data-dir; until then it is the default data folder.
void SetPersistentDataPath(std::filesystem::path path);
std::filesystem::path PersistentDataPath();
}  // namespace Application
