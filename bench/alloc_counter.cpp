#include "alloc_counter.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

// The C library's own allocator, under the names it keeps beside the public ones (glibc's, or
// emscripten's dlmalloc, which keeps its aligned allocation under a name of its own).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
#ifdef __EMSCRIPTEN__
void* emscripten_builtin_memalign(std::size_t alignment, std::size_t size);
#else
void* __libc_memalign(std::size_t alignment, std::size_t size);
#endif
}

namespace {
#ifdef __EMSCRIPTEN__
void* SystemMemalign(std::size_t alignment, std::size_t size) { return emscripten_builtin_memalign(alignment, size); }
// WebAssembly has no return address to look at (emscripten would walk the JavaScript stack for
// it), and no GPU driver inside the program to tell apart.
#define CALLER() nullptr
#else
void* SystemMemalign(std::size_t alignment, std::size_t size) { return __libc_memalign(alignment, size); }
#define CALLER() __builtin_return_address(0)
#endif

std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_driverAllocations{0};
thread_local bool t_inside = false;

// Whether the code at `caller` belongs to the GPU driver and its helpers (Mesa, LLVM, X, DRM).
bool FromDriver(const void* caller) {
  if (!caller) return false;
  Dl_info info;
  if (!dladdr(caller, &info) || !info.dli_fname) return false;
  const char* name = std::strrchr(info.dli_fname, '/');
  name = name ? name + 1 : info.dli_fname;
  for (const char* lib : {"libGL", "libEGL", "libGLES", "libgallium", "libglapi", "libLLVM", "libdrm", "libgbm",
                          "libX", "libxcb", "libxshmfence", "_dri", "libvulkan", "libexpat", "libz"})
    if (std::strncmp(name, lib, std::strlen(lib)) == 0 || std::strstr(name, lib)) return true;
  return false;
}

// What FromDriver said of each calling address, as (address << 1) | driver. Looking up the library
// of an address costs thousands of instructions, which would weigh on every allocation measured, and
// a program allocates from a few thousand places only. Slots are overwritten on a clash.
constexpr std::size_t CALLER_SLOTS = 1 << 14;
std::atomic<std::uintptr_t> g_callers[CALLER_SLOTS];

bool FromDriverRemembered(const void* caller) {
  const auto address = reinterpret_cast<std::uintptr_t>(caller);
  std::atomic<std::uintptr_t>& slot = g_callers[(address ^ (address >> 14)) % CALLER_SLOTS];
  const std::uintptr_t seen = slot.load(std::memory_order_relaxed);
  if (seen >> 1 == address) return seen & 1;
  const bool driver = FromDriver(caller);
  slot.store(address << 1 | (driver ? 1 : 0), std::memory_order_relaxed);
  return driver;
}

void Count(const void* caller) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (t_inside) return;
  t_inside = true;
  if (FromDriverRemembered(caller)) g_driverAllocations.fetch_add(1, std::memory_order_relaxed);
  t_inside = false;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  Count(CALLER());
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count(CALLER());
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Count(CALLER());
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count(CALLER());
  return SystemMemalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(CALLER());
  return SystemMemalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Count(CALLER());
  *out = SystemMemalign(alignment, size);
  return *out ? 0 : ENOMEM;
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) {
  Count(CALLER());
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  Count(CALLER());
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }

namespace AllocCounter {
std::size_t Count() { return g_allocations.load(std::memory_order_relaxed); }
std::size_t DriverCount() { return g_driverAllocations.load(std::memory_order_relaxed); }
}  // namespace AllocCounter
