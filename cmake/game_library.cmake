include(cmake/layers.cmake)

# The game: its folders call each other both ways, so they build as one library (on the desktop and
# in the browser alike, over whichever platform library the build made).
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/flow/*.cpp src/simulation/*.cpp src/weapons/*.cpp src/scenery/*.cpp
  src/progression/*.cpp src/ui/*.cpp src/services/*.cpp)
add_library(game OBJECT ${GAME_SOURCES})
target_link_libraries(game PUBLIC platform)
