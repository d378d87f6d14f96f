# How a layer of the game becomes a library, and how the linker holds it to the layers below it.
# A layer's table entry is RAILSHOT_LAYER_<layer>_USES: the layers it uses directly (cmake/layers.cmake).

# The layers below `layer`, all the way down, each once, in `out`.
function(railshot_layers_below layer out)
  set(below)
  foreach(used ${RAILSHOT_LAYER_${layer}_USES})
    railshot_layers_below(${used} further)
    list(APPEND below ${used} ${further})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# The layer's library: its sources, linking the layers it uses and nothing else. An object library:
# every object of it goes into what links it, so its link check sees every call the layer makes.
function(railshot_layer layer)
  add_library(${layer} OBJECT ${ARGN})
  target_link_libraries(${layer} PUBLIC ${RAILSHOT_LAYER_${layer}_USES})
endfunction()

# The link check of a layer, <layer>_link_check: a program of the layer and the layers below it
# alone, which does nothing. A call from the layer into a layer above it is an undefined reference
# there, and the build stops at it; the game's own programs link every layer, where such a call
# would link without a word.
function(railshot_layer_link_check layer)
  railshot_layers_below(${layer} below)
  if(NOT TARGET layer_link_check_main)
    add_library(layer_link_check_main OBJECT ${RAILSHOT_LAYER_CHECK_SOURCE})
  endif()
  add_executable(${layer}_link_check)
  target_link_libraries(${layer}_link_check PRIVATE layer_link_check_main ${layer} ${below})
  # Only the link is wanted: the program keeps no symbols and no debugging information.
  target_link_options(${layer}_link_check PRIVATE -s)
endfunction()
set(RAILSHOT_LAYER_CHECK_SOURCE ${CMAKE_CURRENT_LIST_DIR}/layer_link_check.cpp)

# The table for the layering test (tools/check_layers.py), as JSON: {"layer": ["used", ...], ...}.
function(railshot_write_layer_table file)
  set(entries)
  foreach(layer ${ARGN})
    set(used)
    foreach(below ${RAILSHOT_LAYER_${layer}_USES})
      list(APPEND used "\"${below}\"")
    endforeach()
    list(JOIN used ", " used)
    list(APPEND entries "  \"${layer}\": [${used}]")
  endforeach()
  list(JOIN entries ",\n" entries)
  file(CONFIGURE OUTPUT ${file} CONTENT "{\n${entries}\n}\n")
endfunction()
