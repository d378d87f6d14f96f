#pragma once
// The running application, one per engine: quitting, what the back key (Escape in the window) does,
// and where the player's data lives.
#include <filesystem>
#include <functional>

class Engine;

namespace Application {
// Asks the main loop to stop after the current frame.
void Quit(Engine& engine);
bool IsQuitRequested(Engine& engine);
void ClearQuitRequest(Engine& engine);

// The window manager installs this to close its top window; without one the key does nothing.
void SetEscapeHandler(Engine& engine, std::function<void()> handler);
void HandleEscape(Engine& engine);

// The folder of the player's saved data (the settings store, analytics outboxes, screenshots).
// The app sets it from --data-dir; until then it is the default data folder.
void SetPersistentDataPath(Engine& engine, std::filesystem::path path);
std::filesystem::path PersistentDataPath(Engine& engine);
}  // namespace Application
