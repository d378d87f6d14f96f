// The leak check at exit with many live threads that each hold a small dynamic TLS block. GCC 12's
// sanitizer runtime takes a block that starts 16 bytes into a page for a header of glibc 2.19 and
// scans from the bogus address it reads there, so its tracer dies with SIGSEGV and the program fails
// although it leaks nothing. llvmpipe's render threads reach this by chance on some core counts; here
// enough threads make it certain. It passes only with the sanitizer options the suite runs under.
#include <dlfcn.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (!module) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 2;
  }
  auto touch = reinterpret_cast<void* (*)()>(dlsym(module, "TouchThreadLocal"));
  if (!touch) {
    std::fprintf(stderr, "%s has no TouchThreadLocal\n", argv[1]);
    return 2;
  }
  constexpr int THREADS = 64;
  std::mutex hold;
  hold.lock();
  std::atomic<int> touched{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i) {
    threads.emplace_back([&] {
      touch();
      ++touched;
      std::lock_guard wait(hold);
    });
  }
  while (touched < THREADS) std::this_thread::yield();
  // Leave with every thread alive, as a test program leaves with llvmpipe's threads running.
  std::exit(0);
}
