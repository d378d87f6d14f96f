#include "platform/render/gpu_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "platform/log.h"

namespace {
struct HeadlessContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string error;
};

HeadlessContext Open() {
  HeadlessContext h;
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!clientExtensions || std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos || !getPlatformDisplay) {
    h.error = "EGL has no surfaceless platform";
    return h;
  }
  h.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (h.display == EGL_NO_DISPLAY || !eglInitialize(h.display, nullptr, nullptr)) {
    h.error = "EGL could not open a display";
    h.display = EGL_NO_DISPLAY;
    return h;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(h.display, configAttributes, &config, 1, &count);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  h.context = eglCreateContext(h.display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (h.context == EGL_NO_CONTEXT) {
    h.error = "EGL could not create an OpenGL ES 3.0 context";
    return h;
  }
  return h;
}
}  // namespace

namespace GpuContext {
bool MakeHeadlessCurrent() {
  static const HeadlessContext context = [] {
    HeadlessContext h = Open();
    if (h.context == EGL_NO_CONTEXT) Log::Warning("No GPU driver (" + h.error + "): running without pictures");
    return h;
  }();
  if (context.context == EGL_NO_CONTEXT) return false;
  return eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context) == EGL_TRUE;
}
}  // namespace GpuContext
