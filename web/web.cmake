# The browser build: the same game and content as a WebAssembly page (railshot.js, railshot.wasm,
# railshot.data) built with emscripten. Configured by `./dev web`; Bullet is the same source tree as
# the desktop build's.

# How the code of every target (Bullet's too) is generated, at compiling and at linking, beside the
# build type's -O3: the flags that measured best with `./dev web bench` (the battle frame at 30
# characters in Chromium against the native Release one, in alternating rounds) and the wasm's size.
# - WebAssembly's own exceptions (content text is parsed under try): free until one is thrown, where
#   the JavaScript ones (-fexceptions) wrap every call that may throw. 552 -> 313-326 us a frame,
#   2.87 -> 2.50 MB of wasm.
# - -O2: 5% slower (1.22x native against 1.17x) for 3% less gzip; -Os: twice as slow for 25% less.
# - -flto: within the rounds' spread (1.16x), 1.6% less gzip, for links twice as long: left out.
# - -msimd128: nothing gained (Bullet's SSE paths are off, GLM has no wasm SIMD path, and what the
#   compiler vectorises by itself does not pay), 90 KB more wasm, and iOS 16.4 at least: left out.
# RAILSHOT_WEB_TRY_FLAGS replaces these flags in a tree of its own, to measure others (an -O level
# among them overrides the build type's).
set(WEB_COMPILE_OPTIONS -fwasm-exceptions)
set(RAILSHOT_WEB_TRY_FLAGS "" CACHE STRING "Code generation flags of the browser build to measure in place of the chosen ones")
if(RAILSHOT_WEB_TRY_FLAGS)
  separate_arguments(WEB_COMPILE_OPTIONS UNIX_COMMAND "${RAILSHOT_WEB_TRY_FLAGS}")
endif()
# clang warns of `&` between booleans, which the code uses where both sides must run.
add_compile_options(${WEB_COMPILE_OPTIONS} -Wall -Wextra -Wno-missing-field-initializers -Wno-bitwise-instead-of-logical)

include(cmake/third_party.cmake)

# The header-only libraries are Debian's, as on the desktop. Each gets a folder of its own so that
# the rest of /usr/include (the desktop's C library) stays out of the browser build.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
foreach(library glm nlohmann spdlog fmt)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing (./dev setup installs it)")
  endif()
  file(MAKE_DIRECTORY ${WEB_HEADERS})
  file(CREATE_LINK /usr/include/${library} ${WEB_HEADERS}/${library} SYMBOLIC)
endforeach()

# The platform with the browser's backends: *_web.cpp files replace the desktop backends below.
set(DESKTOP_BACKENDS
  shared_library.cpp
  window/app_runner.cpp window/sdl_events.cpp window/sdl_library.cpp
  audio/sdl_audio_device.cpp
  render/gpu_context.cpp render/gl_library.cpp
  device/network.cpp device/open_url.cpp
  storage/settings_store.cpp)
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
foreach(desktop ${DESKTOP_BACKENDS})
  list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${desktop})
endforeach()
# An object library, as on the desktop: Bullet's allocator is set by a file that nothing names.
add_library(platform OBJECT ${PLATFORM_SOURCES})
if(NOT EXISTS ${EMSCRIPTEN_SYSROOT}/include/c++/v1/coroutine)
  target_include_directories(platform SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/web/compat)
  target_compile_options(platform PUBLIC -Wno-deprecated-experimental-coroutine)
endif()
target_include_directories(platform PUBLIC src)
target_include_directories(platform SYSTEM PUBLIC ${WEB_HEADERS} PRIVATE /usr/include/stb)
target_compile_definitions(platform PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  PRIVATE RAILSHOT_DEFAULT_CONTENT_DIR="/content" FMT_HEADER_ONLY)
target_link_libraries(platform PUBLIC bullet)

include(cmake/game_library.cmake)

add_executable(railshot src/app/main.cpp)
target_link_libraries(railshot PRIVATE app game platform bullet)
# The page (web/index.html) loads railshot.js, which fetches railshot.wasm and the content in
# railshot.data. The music is left out of the package and listed in its /content/.late-files: the
# game fetches it from the site once the first level plays.
file(GLOB LATE_CONTENT RELATIVE ${CMAKE_SOURCE_DIR}/content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/sounds/music_*)
list(JOIN LATE_CONTENT "\n" LATE_LIST)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/late-files CONTENT "${LATE_LIST}\n")
set(LEFT_OUT "SHELL:--preload-file ${CMAKE_BINARY_DIR}/late-files@/content/.late-files")
foreach(file ${LATE_CONTENT})
  list(APPEND LEFT_OUT "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/${file}")
endforeach()
# The data file is packed at link time: a changed content file links again.
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
# Labels draw with Debian's DejaVu fonts, found where the desktop finds them, cut down to the
# letters the game writes (web/fonts.mjs).
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
set(FONTS DejaVuSans-Bold.ttf DejaVuSans.ttf)
list(TRANSFORM FONTS PREPEND ${FONT_DIR}/ OUTPUT_VARIABLE WHOLE_FONTS)
list(TRANSFORM FONTS PREPEND ${CMAKE_BINARY_DIR}/fonts/ OUTPUT_VARIABLE CUT_FONTS)
add_custom_command(OUTPUT ${CUT_FONTS}
  COMMAND node ${CMAKE_SOURCE_DIR}/web/fonts.mjs ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/fonts ${WHOLE_FONTS}
  DEPENDS web/fonts.mjs ${WHOLE_FONTS} ${CONTENT_FILES}
  COMMENT "The fonts, cut down to the letters the game writes")
add_custom_target(web_fonts DEPENDS ${CUT_FONTS})
add_dependencies(railshot web_fonts)
set(WEB_FONTS)
foreach(font ${FONTS})
  list(APPEND WEB_FONTS "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/${font}@${FONT_DIR}/${font}")
endforeach()
target_link_options(railshot PRIVATE ${WEB_COMPILE_OPTIONS}
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" ${LEFT_OUT} ${WEB_FONTS})
set_property(TARGET railshot APPEND PROPERTY LINK_DEPENDS ${CONTENT_FILES} ${CUT_FONTS} ${CMAKE_BINARY_DIR}/late-files)

# The site in site/ (web/site.mjs): hashed names, compressed copies, icons, manifest, the late
# content, the page and its service worker. The folder is the whole site, to serve as it is.
set(SITE_INPUTS web/site.mjs web/icons.mjs web/png.mjs web/index.html web/page.js web/audio_worklet.js web/service_worker.js
  content/pictures/weapons/Pistol_tile.png)
list(TRANSFORM LATE_CONTENT PREPEND content/ OUTPUT_VARIABLE LATE_SOURCES)
# The page checks the browser for the WebAssembly features the flags above use.
set(WASM_FEATURES)
if("-fwasm-exceptions" IN_LIST WEB_COMPILE_OPTIONS)
  list(APPEND WASM_FEATURES exceptions)
endif()
if("-msimd128" IN_LIST WEB_COMPILE_OPTIONS)
  list(APPEND WASM_FEATURES simd)
endif()
list(JOIN WASM_FEATURES "," WASM_FEATURES)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND node ${CMAKE_SOURCE_DIR}/web/site.mjs ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/site "${WASM_FEATURES}"
  DEPENDS railshot ${SITE_INPUTS} ${LATE_SOURCES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "The site: hashed names, compressed copies, icons, the service worker")
add_custom_target(site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)

# The battle frame benchmark in the browser (`./dev web bench`): the desktop's frame_bench on the
# same battle scene and the same Google Benchmark source as the desktop's. Not part of the default
# build.
include(cmake/benchmark.cmake)
add_executable(frame_bench EXCLUDE_FROM_ALL
  bench/frame_bench.cpp bench/battle_scene.cpp bench/bullet_mirror.cpp bench/alloc_counter.cpp)
target_include_directories(frame_bench PRIVATE bench)
target_link_libraries(frame_bench PRIVATE app game platform bullet benchmark)
target_link_options(frame_bench PRIVATE ${WEB_COMPILE_OPTIONS}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
set_property(TARGET frame_bench APPEND PROPERTY LINK_DEPENDS ${CONTENT_FILES})
configure_file(${CMAKE_SOURCE_DIR}/bench/web/frame_bench.html ${CMAKE_BINARY_DIR}/frame_bench.html COPYONLY)
