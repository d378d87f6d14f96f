#include "platform/device/application.h"

namespace {
bool g_quit = false;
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
  if (EscapeHandler()) EscapeHandler()();
}
}  // namespace Application
