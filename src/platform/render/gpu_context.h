#pragma once
// The offscreen GPU context of headless runs: OpenGL ES 3.0 on EGL without any surface (Mesa's
// surfaceless platform, software-rendered where there is no GPU). One per process, made on first use.
namespace GpuContext {
// Makes the headless context current; false when no GPU driver can be opened (said once in the log).
bool MakeHeadlessCurrent();
}  // namespace GpuContext
