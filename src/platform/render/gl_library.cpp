/*
 * Finds the functions listed in gl.h in the system's OpenGL ES library.
 */
#include "platform/render/gl.h"

#include "platform/shared_library.h"

namespace GlLibrary {
bool Load(std::string& error) {
  const auto findAll = [](const SharedLibrary& library, std::string& why) {
#define RS_GL_FIND(name) library.Find(#name, name, why) &&
    // The closing true ends the chain, which stops at the first name not found.
    return RS_GL_FUNCTIONS(RS_GL_FIND) true;
#undef RS_GL_FIND
  };
  return SharedLibrary::OpenOnce("libGLESv2.so.2", findAll, error);
}
}  // namespace GlLibrary
