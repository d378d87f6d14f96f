# Bullet built from its source (Debian's source package, which ./dev setup
# unpacks) as one static library: the parts the physics layer uses (rigid bodies, their shapes and
# constraints; no multibodies, vehicles, characters or GImpact meshes). Linked into the program, its
# calls go without the shared library's indirections, and a start-up has three libraries fewer to load.
set(BULLET_SRC ${RAILSHOT_BULLET_SOURCE}/src)
file(GLOB BULLET_SOURCES
  ${BULLET_SRC}/LinearMath/*.cpp
  ${BULLET_SRC}/BulletCollision/BroadphaseCollision/*.cpp
  ${BULLET_SRC}/BulletCollision/CollisionDispatch/*.cpp
  ${BULLET_SRC}/BulletCollision/CollisionShapes/*.cpp
  ${BULLET_SRC}/BulletCollision/NarrowPhaseCollision/*.cpp
  ${BULLET_SRC}/BulletDynamics/ConstraintSolver/*.cpp
  ${BULLET_SRC}/BulletDynamics/Dynamics/*.cpp)
add_library(bullet STATIC ${BULLET_SOURCES})
target_include_directories(bullet SYSTEM PUBLIC ${BULLET_SRC})
if(EMSCRIPTEN)
  # Bullet's own code is not ours to warn about.
  target_compile_options(bullet PRIVATE -w)
else()
  # Optimised and without its assertions in every build, as a system library would be: the debug,
  # sanitizer and fuzzing builds check the game's code, not Bullet's. Its warnings are not ours.
  set_property(TARGET bullet PROPERTY COMPILE_OPTIONS -w $<$<CONFIG:Debug>:-O2>)
  target_compile_definitions(bullet PRIVATE NDEBUG)
endif()
