#pragma once
// SDL, for the window and the sound card, opened the first time either is wanted: a headless run
// never loads it, nor the display and sound-server libraries it brings. Include this instead of
// <SDL.h> where SDL's functions are called: each call goes through a pointer filled by Load. A
// function called without being listed here fails to link, so none is missed.
#include <SDL.h>

#include <string>

namespace SdlLibrary {
// Opens SDL once for the process; false, with `error` saying why, when it cannot be had. Every
// call below needs it first.
bool Load(std::string& error);

#define RS_SDL_FUNCTIONS(X) \
  X(SDL_CloseAudioDevice) \
  X(SDL_CreateWindow) \
  X(SDL_DestroyWindow) \
  X(SDL_GL_CreateContext) \
  X(SDL_GL_DeleteContext) \
  X(SDL_GL_GetDrawableSize) \
  X(SDL_GL_SetAttribute) \
  X(SDL_GL_SetSwapInterval) \
  X(SDL_GL_SwapWindow) \
  X(SDL_GameControllerClose) \
  X(SDL_GameControllerHasRumble) \
  X(SDL_GameControllerOpen) \
  X(SDL_GameControllerRumble) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetError) \
  X(SDL_GetPerformanceCounter) \
  X(SDL_GetPerformanceFrequency) \
  X(SDL_GetWindowSize) \
  X(SDL_Init) \
  X(SDL_InitSubSystem) \
  X(SDL_IsGameController) \
  X(SDL_LockAudioDevice) \
  X(SDL_NumJoysticks) \
  X(SDL_OpenAudioDevice) \
  X(SDL_PauseAudioDevice) \
  X(SDL_PollEvent) \
  X(SDL_Quit) \
  X(SDL_SetHint) \
  X(SDL_UnlockAudioDevice) \
  X(SDL_WasInit)

#define RS_SDL_POINTER(name) inline decltype(&::name) name = nullptr;
RS_SDL_FUNCTIONS(RS_SDL_POINTER)
#undef RS_SDL_POINTER
}  // namespace SdlLibrary

#define SDL_CloseAudioDevice(...) ::SdlLibrary::SDL_CloseAudioDevice(__VA_ARGS__)
#define SDL_CreateWindow(...) ::SdlLibrary::SDL_CreateWindow(__VA_ARGS__)
#define SDL_DestroyWindow(...) ::SdlLibrary::SDL_DestroyWindow(__VA_ARGS__)
#define SDL_GL_CreateContext(...) ::SdlLibrary::SDL_GL_CreateContext(__VA_ARGS__)
#define SDL_GL_DeleteContext(...) ::SdlLibrary::SDL_GL_DeleteContext(__VA_ARGS__)
#define SDL_GL_GetDrawableSize(...) ::SdlLibrary::SDL_GL_GetDrawableSize(__VA_ARGS__)
#define SDL_GL_SetAttribute(...) ::SdlLibrary::SDL_GL_SetAttribute(__VA_ARGS__)
#define SDL_GL_SetSwapInterval(...) ::SdlLibrary::SDL_GL_SetSwapInterval(__VA_ARGS__)
#define SDL_GL_SwapWindow(...) ::SdlLibrary::SDL_GL_SwapWindow(__VA_ARGS__)
#define SDL_GameControllerClose(...) ::SdlLibrary::SDL_GameControllerClose(__VA_ARGS__)
#define SDL_GameControllerHasRumble(...) ::SdlLibrary::SDL_GameControllerHasRumble(__VA_ARGS__)
#define SDL_GameControllerOpen(...) ::SdlLibrary::SDL_GameControllerOpen(__VA_ARGS__)
#define SDL_GameControllerRumble(...) ::SdlLibrary::SDL_GameControllerRumble(__VA_ARGS__)
#define SDL_GetCurrentVideoDriver(...) ::SdlLibrary::SDL_GetCurrentVideoDriver(__VA_ARGS__)
#define SDL_GetError(...) ::SdlLibrary::SDL_GetError(__VA_ARGS__)
#define SDL_GetPerformanceCounter(...) ::SdlLibrary::SDL_GetPerformanceCounter(__VA_ARGS__)
#define SDL_GetPerformanceFrequency(...) ::SdlLibrary::SDL_GetPerformanceFrequency(__VA_ARGS__)
#define SDL_GetWindowSize(...) ::SdlLibrary::SDL_GetWindowSize(__VA_ARGS__)
#define SDL_Init(...) ::SdlLibrary::SDL_Init(__VA_ARGS__)
#define SDL_InitSubSystem(...) ::SdlLibrary::SDL_InitSubSystem(__VA_ARGS__)
#define SDL_IsGameController(...) ::SdlLibrary::SDL_IsGameController(__VA_ARGS__)
#define SDL_LockAudioDevice(...) ::SdlLibrary::SDL_LockAudioDevice(__VA_ARGS__)
#define SDL_NumJoysticks(...) ::SdlLibrary::SDL_NumJoysticks(__VA_ARGS__)
#define SDL_OpenAudioDevice(...) ::SdlLibrary::SDL_OpenAudioDevice(__VA_ARGS__)
#define SDL_PauseAudioDevice(...) ::SdlLibrary::SDL_PauseAudioDevice(__VA_ARGS__)
#define SDL_PollEvent(...) ::SdlLibrary::SDL_PollEvent(__VA_ARGS__)
#define SDL_Quit(...) ::SdlLibrary::SDL_Quit(__VA_ARGS__)
#define SDL_SetHint(...) ::SdlLibrary::SDL_SetHint(__VA_ARGS__)
#define SDL_UnlockAudioDevice(...) ::SdlLibrary::SDL_UnlockAudioDevice(__VA_ARGS__)
#define SDL_WasInit(...) ::SdlLibrary::SDL_WasInit(__VA_ARGS__)
