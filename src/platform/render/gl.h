/*
 * Turns each plain gl call in a source that includes this header into "bump the counter, then
 * call". The name list is expanded once here on the desktop into one null function pointer per
 * name, and again in gl_library.cpp to look those names up, so both stay in step. The macros at
 * the end then take over the gl names themselves and send them to the pointers, or in the browser
 * to the linked functions. A new function therefore needs two entries, one in the list and one
 * among the macros, and on the desktop Load must succeed before the first call.
 */
#pragma once
// OpenGL ES 3.0: the one graphics API of the renderer, in the window and headless alike.
//
// Every call the renderer makes goes through here and is counted (one increment), so a frame's
// statistics can say how many it took: each function the renderer uses is listed below. On the
// desktop the GPU's library is opened when the first renderer is made (GlLibrary::Load), so a
// headless run without pictures never loads it; a function used without being listed here fails
// to link.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

namespace GlCalls {
// One counter for the whole program, since an inline variable is shared by the sources that
// include it. Nothing here sets it back, so the cost of a piece of work is the difference of two
// readings: 1200 before and 1260 after means 60 calls. It is not atomic, so calls must not run on
// several threads at once.
inline std::uint64_t count = 0;
}

// X is applied to each name with nothing in between, so whatever X expands to must bring its own
// separator: a semicolon for the pointer declarations, a trailing && for the lookups. A name
// listed without a macro below would bypass both its pointer and the counter.
#define RS_GL_FUNCTIONS(X) \
  X(glActiveTexture) \
  X(glAttachShader) \
  X(glBindBuffer) \
  X(glBindFramebuffer) \
  X(glBindRenderbuffer) \
  X(glBindTexture) \
  X(glBindVertexArray) \
  X(glBlendFunc) \
  X(glBlendFuncSeparate) \
  X(glBlitFramebuffer) \
  X(glBufferData) \
  X(glBufferSubData) \
  X(glClear) \
  X(glClearColor) \
  X(glCompileShader) \
  X(glCreateProgram) \
  X(glCreateShader) \
  X(glCullFace) \
  X(glDeleteBuffers) \
  X(glDeleteFramebuffers) \
  X(glDeleteProgram) \
  X(glDeleteRenderbuffers) \
  X(glDeleteShader) \
  X(glDeleteTextures) \
  X(glDeleteVertexArrays) \
  X(glDepthMask) \
  X(glDisable) \
  X(glDrawArrays) \
  X(glDrawBuffers) \
  X(glDrawElements) \
  X(glDrawElementsInstanced) \
  X(glEnable) \
  X(glEnableVertexAttribArray) \
  X(glFinish) \
  X(glFramebufferRenderbuffer) \
  X(glFramebufferTexture2D) \
  X(glFrontFace) \
  X(glGenBuffers) \
  X(glGenFramebuffers) \
  X(glGenRenderbuffers) \
  X(glGenTextures) \
  X(glGenVertexArrays) \
  X(glGetIntegerv) \
  X(glGetProgramInfoLog) \
  X(glGetProgramiv) \
  X(glGetShaderInfoLog) \
  X(glGetShaderiv) \
  X(glGetUniformLocation) \
  X(glLinkProgram) \
  X(glPixelStorei) \
  X(glPolygonOffset) \
  X(glReadBuffer) \
  X(glReadPixels) \
  X(glRenderbufferStorage) \
  X(glRenderbufferStorageMultisample) \
  X(glScissor) \
  X(glShaderSource) \
  X(glTexImage2D) \
  X(glTexParameteri) \
  X(glUniform1i) \
  X(glUniform2f) \
  X(glUniform3f) \
  X(glUniform3fv) \
  X(glUniform4fv) \
  X(glUniformMatrix4fv) \
  X(glUseProgram) \
  X(glVertexAttribDivisor) \
  X(glVertexAttribPointer) \
  X(glViewport)

#ifdef __EMSCRIPTEN__
// The browser links WebGL in.
namespace GlLibrary {
// Succeeds at once and leaves the error text untouched, so callers can run the same start-up code
// on both platforms.
inline bool Load(std::string&) { return true; }
}  // namespace GlLibrary
// The leading :: picks the global function. The name is followed by a closing bracket here, not an
// opening one, so its own macro does not expand again.
#define RS_GL_COUNTED(name) (++GlCalls::count, ::name)
#else
namespace GlLibrary {
// Opens the GPU's library once for the process; false, with `error` saying why, when it cannot be
// had. Every call below needs it first.
bool Load(std::string& error);
// The type is taken from the declaration in gl3.h, so a pointer cannot drift from the real
// signature. Naming the function inside decltype does not use it, so the desktop build needs no GL
// library to link against.
#define RS_GL_POINTER(name) inline decltype(&::name) name = nullptr;
// This must stand before the macros below, and the same names then exist twice: as declarations in
// the global namespace and as pointers in this one.
RS_GL_FUNCTIONS(RS_GL_POINTER)
#undef RS_GL_POINTER
}  // namespace GlLibrary
// The comma expression counts first and then yields the pointer, which the argument list after it
// calls. The count thus includes calls the driver rejects with a GL error.
#define RS_GL_COUNTED(name) (++GlCalls::count, ::GlLibrary::name)
#endif

// These macros must come after gl3.h is included, or they would rewrite its declarations. They
// take effect only where the name is followed by an opening bracket, so passing a bare name, as
// the lookup in gl_library.cpp does, still means the pointer.
#define glActiveTexture(...) RS_GL_COUNTED(glActiveTexture)(__VA_ARGS__)
#define glAttachShader(...) RS_GL_COUNTED(glAttachShader)(__VA_ARGS__)
#define glBindBuffer(...) RS_GL_COUNTED(glBindBuffer)(__VA_ARGS__)
#define glBindFramebuffer(...) RS_GL_COUNTED(glBindFramebuffer)(__VA_ARGS__)
#define glBindRenderbuffer(...) RS_GL_COUNTED(glBindRenderbuffer)(__VA_ARGS__)
#define glBindTexture(...) RS_GL_COUNTED(glBindTexture)(__VA_ARGS__)
#define glBindVertexArray(...) RS_GL_COUNTED(glBindVertexArray)(__VA_ARGS__)
#define glBlendFunc(...) RS_GL_COUNTED(glBlendFunc)(__VA_ARGS__)
#define glBlendFuncSeparate(...) RS_GL_COUNTED(glBlendFuncSeparate)(__VA_ARGS__)
#define glBlitFramebuffer(...) RS_GL_COUNTED(glBlitFramebuffer)(__VA_ARGS__)
#define glBufferData(...) RS_GL_COUNTED(glBufferData)(__VA_ARGS__)
#define glBufferSubData(...) RS_GL_COUNTED(glBufferSubData)(__VA_ARGS__)
#define glClear(...) RS_GL_COUNTED(glClear)(__VA_ARGS__)
#define glClearColor(...) RS_GL_COUNTED(glClearColor)(__VA_ARGS__)
#define glCompileShader(...) RS_GL_COUNTED(glCompileShader)(__VA_ARGS__)
// Called without arguments, which leaves the variadic part empty and still gives a valid call.
#define glCreateProgram(...) RS_GL_COUNTED(glCreateProgram)(__VA_ARGS__)
#define glCreateShader(...) RS_GL_COUNTED(glCreateShader)(__VA_ARGS__)
#define glCullFace(...) RS_GL_COUNTED(glCullFace)(__VA_ARGS__)
#define glDeleteBuffers(...) RS_GL_COUNTED(glDeleteBuffers)(__VA_ARGS__)
#define glDeleteFramebuffers(...) RS_GL_COUNTED(glDeleteFramebuffers)(__VA_ARGS__)
#define glDeleteProgram(...) RS_GL_COUNTED(glDeleteProgram)(__VA_ARGS__)
#define glDeleteRenderbuffers(...) RS_GL_COUNTED(glDeleteRenderbuffers)(__VA_ARGS__)
#define glDeleteShader(...) RS_GL_COUNTED(glDeleteShader)(__VA_ARGS__)
#define glDeleteTextures(...) RS_GL_COUNTED(glDeleteTextures)(__VA_ARGS__)
#define glDeleteVertexArrays(...) RS_GL_COUNTED(glDeleteVertexArrays)(__VA_ARGS__)
#define glDepthMask(...) RS_GL_COUNTED(glDepthMask)(__VA_ARGS__)
#define glDisable(...) RS_GL_COUNTED(glDisable)(__VA_ARGS__)
#define glDrawArrays(...) RS_GL_COUNTED(glDrawArrays)(__VA_ARGS__)
#define glDrawBuffers(...) RS_GL_COUNTED(glDrawBuffers)(__VA_ARGS__)
#define glDrawElements(...) RS_GL_COUNTED(glDrawElements)(__VA_ARGS__)
// Counts as one call however many instances it draws, so batching shows up directly in the
// statistics.
#define glDrawElementsInstanced(...) RS_GL_COUNTED(glDrawElementsInstanced)(__VA_ARGS__)
#define glEnable(...) RS_GL_COUNTED(glEnable)(__VA_ARGS__)
#define glEnableVertexAttribArray(...) RS_GL_COUNTED(glEnableVertexAttribArray)(__VA_ARGS__)
#define glFinish(...) RS_GL_COUNTED(glFinish)(__VA_ARGS__)
#define glFramebufferRenderbuffer(...) RS_GL_COUNTED(glFramebufferRenderbuffer)(__VA_ARGS__)
#define glFramebufferTexture2D(...) RS_GL_COUNTED(glFramebufferTexture2D)(__VA_ARGS__)
#define glFrontFace(...) RS_GL_COUNTED(glFrontFace)(__VA_ARGS__)
#define glGenBuffers(...) RS_GL_COUNTED(glGenBuffers)(__VA_ARGS__)
#define glGenFramebuffers(...) RS_GL_COUNTED(glGenFramebuffers)(__VA_ARGS__)
#define glGenRenderbuffers(...) RS_GL_COUNTED(glGenRenderbuffers)(__VA_ARGS__)
#define glGenTextures(...) RS_GL_COUNTED(glGenTextures)(__VA_ARGS__)
#define glGenVertexArrays(...) RS_GL_COUNTED(glGenVertexArrays)(__VA_ARGS__)
#define glGetIntegerv(...) RS_GL_COUNTED(glGetIntegerv)(__VA_ARGS__)
#define glGetProgramInfoLog(...) RS_GL_COUNTED(glGetProgramInfoLog)(__VA_ARGS__)
#define glGetProgramiv(...) RS_GL_COUNTED(glGetProgramiv)(__VA_ARGS__)
#define glGetShaderInfoLog(...) RS_GL_COUNTED(glGetShaderInfoLog)(__VA_ARGS__)
#define glGetShaderiv(...) RS_GL_COUNTED(glGetShaderiv)(__VA_ARGS__)
// The result passes through the macro unchanged, so calls that return a value can be used inside
// expressions.
#define glGetUniformLocation(...) RS_GL_COUNTED(glGetUniformLocation)(__VA_ARGS__)
#define glLinkProgram(...) RS_GL_COUNTED(glLinkProgram)(__VA_ARGS__)
#define glPixelStorei(...) RS_GL_COUNTED(glPixelStorei)(__VA_ARGS__)
#define glPolygonOffset(...) RS_GL_COUNTED(glPolygonOffset)(__VA_ARGS__)
#define glReadBuffer(...) RS_GL_COUNTED(glReadBuffer)(__VA_ARGS__)
#define glReadPixels(...) RS_GL_COUNTED(glReadPixels)(__VA_ARGS__)
#define glRenderbufferStorage(...) RS_GL_COUNTED(glRenderbufferStorage)(__VA_ARGS__)
#define glRenderbufferStorageMultisample(...) RS_GL_COUNTED(glRenderbufferStorageMultisample)(__VA_ARGS__)
#define glScissor(...) RS_GL_COUNTED(glScissor)(__VA_ARGS__)
#define glShaderSource(...) RS_GL_COUNTED(glShaderSource)(__VA_ARGS__)
#define glTexImage2D(...) RS_GL_COUNTED(glTexImage2D)(__VA_ARGS__)
#define glTexParameteri(...) RS_GL_COUNTED(glTexParameteri)(__VA_ARGS__)
#define glUniform1i(...) RS_GL_COUNTED(glUniform1i)(__VA_ARGS__)
#define glUniform2f(...) RS_GL_COUNTED(glUniform2f)(__VA_ARGS__)
#define glUniform3f(...) RS_GL_COUNTED(glUniform3f)(__VA_ARGS__)
// An array set in one call counts once, not once per element.
#define glUniform3fv(...) RS_GL_COUNTED(glUniform3fv)(__VA_ARGS__)
#define glUniform4fv(...) RS_GL_COUNTED(glUniform4fv)(__VA_ARGS__)
#define glUniformMatrix4fv(...) RS_GL_COUNTED(glUniformMatrix4fv)(__VA_ARGS__)
#define glUseProgram(...) RS_GL_COUNTED(glUseProgram)(__VA_ARGS__)
#define glVertexAttribDivisor(...) RS_GL_COUNTED(glVertexAttribDivisor)(__VA_ARGS__)
#define glVertexAttribPointer(...) RS_GL_COUNTED(glVertexAttribPointer)(__VA_ARGS__)
#define glViewport(...) RS_GL_COUNTED(glViewport)(__VA_ARGS__)
