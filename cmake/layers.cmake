# The game's layers, bottom up, each with the layers it uses directly. A layer may use those and
# everything they use, and nothing above it; among the subsystems, scenery uses the simulation and
# the weapons use scenery, so none of them calls another back.
include(${CMAKE_CURRENT_LIST_DIR}/layer_library.cmake)
set(RAILSHOT_LAYERS platform core progression simulation scenery weapons services flow ui app)
set(RAILSHOT_LAYER_platform_USES)
set(RAILSHOT_LAYER_core_USES platform)
set(RAILSHOT_LAYER_progression_USES core)
set(RAILSHOT_LAYER_simulation_USES progression)
set(RAILSHOT_LAYER_scenery_USES simulation)
set(RAILSHOT_LAYER_weapons_USES scenery)
set(RAILSHOT_LAYER_services_USES progression)
set(RAILSHOT_LAYER_flow_USES weapons services)
set(RAILSHOT_LAYER_ui_USES flow)
set(RAILSHOT_LAYER_app_USES ui)
railshot_write_layer_table(${CMAKE_BINARY_DIR}/layers.json ${RAILSHOT_LAYERS})
