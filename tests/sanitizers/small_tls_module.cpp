// A module with a small thread-local block, as Mesa's drivers have: loaded with dlopen, its block is
// allocated per thread through __tls_get_addr.
#include <cstdlib>

thread_local void* held;

extern "C" void* TouchThreadLocal() {
  held = std::malloc(100);
  return held;
}
