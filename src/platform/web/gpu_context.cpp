// The browser has no offscreen context of its own: the page's canvas is the one the game draws on.
#include "platform/render/gpu_context.h"

#include "platform/log.h"

namespace GpuContext {
bool MakeHeadlessCurrent() {
  static const bool said = (Log::Warning("No headless GPU context in the browser: running without pictures"), true);
  (void)said;
  return false;
}
}  // namespace GpuContext
