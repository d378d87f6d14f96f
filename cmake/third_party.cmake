# The third-party sources compiled into the builds: Debian's source packages of Bullet (the physics,
# the same in the desktop and the browser build) and Google Benchmark (the benchmarks, optimised, not
# a debug build of the library). `./dev setup` unpacks them into build-sources/; a build never
# fetches anything and uses nothing in their place.
set(RAILSHOT_BULLET_SOURCE "${CMAKE_SOURCE_DIR}/build-sources/bullet" CACHE PATH
  "Bullet's source tree (Debian's source package, unpacked by ./dev setup)")
set(RAILSHOT_BENCHMARK_SOURCE "${CMAKE_SOURCE_DIR}/build-sources/benchmark" CACHE PATH
  "Google Benchmark's source tree (Debian's source package, unpacked by ./dev setup)")

function(railshot_require_source name variable header folder)
  set(dir "${${variable}}")
  if(NOT EXISTS "${dir}/${header}" OR NOT EXISTS "${dir}/.railshot-version")
    message(FATAL_ERROR "${name}'s source is not in ${dir}: run ./dev setup, which unpacks Debian's "
      "source package of ${name} into build-sources/${folder} (or set ${variable} to a tree that holds it)")
  endif()
  file(STRINGS "${dir}/.railshot-version" version LIMIT_COUNT 1)
  message(STATUS "${name} ${version} from ${dir}")
endfunction()

railshot_require_source(Bullet RAILSHOT_BULLET_SOURCE src/btBulletDynamicsCommon.h bullet)
include(cmake/bullet.cmake)
