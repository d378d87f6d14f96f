#pragma once
// The running application: quitting, and what the back key (Escape in the window) does.
#include <functional>

namespace Application {
// Asks the main loop to stop after the current frame.
void Quit();
bool IsQuitRequested();
void ClearQuitRequest();

// The window manager installs this to close its top window; without one the key does nothing.
void SetEscapeHandler(std::function<void()> handler);
void HandleEscape();
}  // namespace Application
