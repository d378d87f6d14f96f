/*
 * Fills the SDL function pointers from the shared library, each under its own name, stopping at
 * the first one not found.
 */
#include "platform/window/sdl_library.h"

#include "platform/shared_library.h"

namespace SdlLibrary {
bool Load(std::string& error) {
  const auto findAll = [](const SharedLibrary& library, std::string& why) {
#define RS_SDL_FIND(name) library.Find(#name, name, why) &&
    return RS_SDL_FUNCTIONS(RS_SDL_FIND) true;
#undef RS_SDL_FIND
  };
  return SharedLibrary::OpenOnce("libSDL2-2.0.so.0", findAll, error);
}
}  // namespace SdlLibrary
