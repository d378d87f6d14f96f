// Wall and CPU time of the calling thread together, so that a benchmark can print both: when their
// ratios part, the machine was busy with other work during the measurement.
#pragma once

#include <chrono>
#include <ctime>

struct BenchClock {
  double wall = 0, cpu = 0;  // seconds

  static BenchClock Now() {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return {wall, static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9};
#else
    return {wall, wall};  // the browser has no CPU clock of a thread
#endif
  }
  BenchClock operator-(const BenchClock& o) const { return {wall - o.wall, cpu - o.cpu}; }
  BenchClock operator/(double n) const { return {wall / n, cpu / n}; }
  BenchClock& operator+=(const BenchClock& o) {
    wall += o.wall;
    cpu += o.cpu;
    return *this;
  }
};
