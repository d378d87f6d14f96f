# The game: one library per layer (cmake/layers.cmake), each linking only the layers below it, on
# the desktop and in the browser alike, over whichever platform library the build made. `game`
# brings every layer from core to ui, and `app` the app's own code without main(), to a program.
include(cmake/layers.cmake)
add_library(game INTERFACE)
foreach(layer core progression simulation scenery weapons services flow ui)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/${layer}/*.cpp)
  railshot_layer(${layer} ${sources})
  target_link_libraries(game INTERFACE ${layer})
  # An object library's objects go only into what links it directly: `game` passes them on.
  target_sources(game INTERFACE $<TARGET_OBJECTS:${layer}>)
endforeach()

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
railshot_layer(app ${APP_SOURCES})
target_link_libraries(app PUBLIC game)
