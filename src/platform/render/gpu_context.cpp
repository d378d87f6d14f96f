/*
 * Opens EGL at run time, builds one OpenGL ES context that has no window or surface, and makes it
 * current on request. Opening goes through library, display, config and context in that order, and
 * the first failure leaves its reason in the result with no context set. That missing context is
 * the single sign of failure the caller tests.
 */
#include "platform/render/gpu_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "platform/log.h"
#include "platform/shared_library.h"

namespace {
// EGL, opened when the first headless context is wanted.
struct Egl {
  decltype(&::eglQueryString) QueryString = nullptr;
  decltype(&::eglGetProcAddress) GetProcAddress = nullptr;
  decltype(&::eglInitialize) Initialize = nullptr;
  decltype(&::eglBindAPI) BindAPI = nullptr;
  decltype(&::eglChooseConfig) ChooseConfig = nullptr;
  decltype(&::eglCreateContext) CreateContext = nullptr;
  decltype(&::eglMakeCurrent) MakeCurrent = nullptr;

  // Succeeds only if all the functions are found, so after true none of the pointers used below is
  // null.
  bool Load(std::string& error) {
    const auto findAll = [this](const SharedLibrary& library, std::string& why) {
      return library.Find("eglQueryString", QueryString, why) && library.Find("eglGetProcAddress", GetProcAddress, why) &&
             library.Find("eglInitialize", Initialize, why) && library.Find("eglBindAPI", BindAPI, why) &&
             library.Find("eglChooseConfig", ChooseConfig, why) && library.Find("eglCreateContext", CreateContext, why) &&
             library.Find("eglMakeCurrent", MakeCurrent, why);
    };
    return SharedLibrary::OpenOnce("libEGL.so.1", findAll, error);
  }
};
// Lives for the whole process, since the pointers are needed again at each later MakeCurrent.
Egl egl;

struct HeadlessContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string error;
};

HeadlessContext Open() {
  HeadlessContext h;
  if (!egl.Load(h.error)) return h;
  // Asked without a display, EGL lists what it supports before any display exists, or gives null
  // if it cannot.
  const char* clientExtensions = egl.QueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl.GetProcAddress("eglGetPlatformDisplayEXT"));
  // Both tests are needed: a non-null address from GetProcAddress does not prove that the platform
  // is supported.
  if (!clientExtensions || std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos || !getPlatformDisplay) {
    h.error = "EGL has no surfaceless platform";
    return h;
  }
  h.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (h.display == EGL_NO_DISPLAY || !egl.Initialize(h.display, nullptr, nullptr)) {
    h.error = "EGL could not open a display";
    h.display = EGL_NO_DISPLAY;
    return h;
  }
  egl.BindAPI(EGL_OPENGL_ES_API);
  // The surface type defaults to windows, which would rule out configs that have none; 0 asks for
  // no kind of surface.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  egl.ChooseConfig(h.display, configAttributes, &config, 1, &count);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // With no matching config the context is asked for without one, which works where EGL supports
  // that.
  h.context = egl.CreateContext(h.display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (h.context == EGL_NO_CONTEXT) {
    h.error = "EGL could not create an OpenGL ES 3.0 context";
    return h;
  }
  return h;
}
}  // namespace

namespace GpuContext {
bool MakeHeadlessCurrent() {
  // Runs once, on the first call, and a failure is remembered too: later calls return false
  // without trying again or repeating the warning.
  static const HeadlessContext context = [] {
    HeadlessContext h = Open();
    if (h.context == EGL_NO_CONTEXT) Log::Warning("No GPU driver (" + h.error + "): running without pictures");
    return h;
  }();
  if (context.context == EGL_NO_CONTEXT) return false;
  // Done at each call because the current context belongs to the calling thread. With no surface
  // there is no default framebuffer to show, so drawing has to go into framebuffer objects.
  return egl.MakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context) == EGL_TRUE;
}
}  // namespace GpuContext
