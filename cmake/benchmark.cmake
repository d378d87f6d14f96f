# Google Benchmark built from its source as one static library (without its own main), optimised and
# without its assertions in every build, so that no benchmark is timed against a debug library.
railshot_require_source("Google Benchmark" RAILSHOT_BENCHMARK_SOURCE include/benchmark/benchmark.h benchmark)
file(GLOB BENCHMARK_SOURCES ${RAILSHOT_BENCHMARK_SOURCE}/src/*.cc)
list(REMOVE_ITEM BENCHMARK_SOURCES ${RAILSHOT_BENCHMARK_SOURCE}/src/benchmark_main.cc)
add_library(benchmark STATIC EXCLUDE_FROM_ALL ${BENCHMARK_SOURCES})
target_include_directories(benchmark SYSTEM PUBLIC ${RAILSHOT_BENCHMARK_SOURCE}/include)
target_compile_definitions(benchmark PUBLIC BENCHMARK_STATIC_DEFINE PRIVATE NDEBUG HAVE_STD_REGEX HAVE_STEADY_CLOCK)
# Its warnings are not ours.
set_property(TARGET benchmark PROPERTY COMPILE_OPTIONS -w $<$<CONFIG:Debug>:-O2>)
if(NOT EMSCRIPTEN)
  find_package(Threads REQUIRED)
  target_link_libraries(benchmark PUBLIC Threads::Threads)
endif()
