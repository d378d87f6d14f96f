#include "alloc_counter.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it keeps beside the public ones.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_driverAllocations{0};
thread_local bool t_inside = false;

// Whether the code at `caller` belongs to the GPU driver and its helpers (Mesa, LLVM, X, DRM).
bool FromDriver(const void* caller) {
  Dl_info info;
  if (!dladdr(caller, &info) || !info.dli_fname) return false;
  const char* name = std::strrchr(info.dli_fname, '/');
  name = name ? name + 1 : info.dli_fname;
  for (const char* lib : {"libGL", "libEGL", "libGLES", "libgallium", "libglapi", "libLLVM", "libdrm", "libgbm",
                          "libX", "libxcb", "libxshmfence", "_dri", "libvulkan", "libexpat", "libz"})
    if (std::strncmp(name, lib, std::strlen(lib)) == 0 || std::strstr(name, lib)) return true;
  return false;
}

void Count(const void* caller) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (t_inside) return;
  t_inside = true;
  if (FromDriver(caller)) g_driverAllocations.fetch_add(1, std::memory_order_relaxed);
  t_inside = false;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Count(__builtin_return_address(0));
  *out = __libc_memalign(alignment, size);
  return *out ? 0 : ENOMEM;
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) {
  Count(__builtin_return_address(0));
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  Count(__builtin_return_address(0));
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
