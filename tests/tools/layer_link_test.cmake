# The layers' link check (cmake/layer_library.cmake) on a small project of three layers
# (tests/fixtures/layer_link): it links as it stands; a call from the lowest layer into the highest
# stops the build at the lowest layer's check, while the whole program links as if nothing were
# wrong. Run as: cmake -DSOURCE=<repository> -DSCRATCH=<folder> -DCXX=<compiler> -DGENERATOR=<generator>
#                      -P layer_link_test.cmake
set(fixture ${SOURCE}/tests/fixtures/layer_link)
file(REMOVE_RECURSE ${SCRATCH})

# Configures the fixture in SCRATCH/<name> with the options after the name.
function(configure name)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${SCRATCH}/${name} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${CXX} -DRAILSHOT_SOURCE=${SOURCE} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the fixture does not configure:\n${output}")
  endif()
endfunction()

# Builds a target of SCRATCH/<name>; `result` is 0 when it built, and `result_output` what it said.
function(build name target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH}/${name} --target ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result ${status} PARENT_SCOPE)
  set(result_output "${output}" PARENT_SCOPE)
endfunction()

configure(held)
build(held all)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the layers fail their link check while no call goes up:\n${result_output}")
endif()

configure(upward -DUPWARD=ON)
build(upward whole)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the whole program was expected to link:\n${result_output}")
endif()
build(upward base_link_check)
if(result EQUAL 0)
  message(FATAL_ERROR "base calls into top and its link check still links")
endif()
if(NOT result_output MATCHES "undefined reference to `Top\\(\\)'")
  message(FATAL_ERROR "base's link check fails without naming the call up:\n${result_output}")
endif()
set(base_output "${result_output}")
build(upward top_link_check)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "top's own check should link: it lies above the call:\n${result_output}")
endif()
message("base's call into top stops base's link check:")
string(REGEX MATCH "[^\n]*undefined reference[^\n]*" line "${base_output}")
message("  ${line}")
file(REMOVE_RECURSE ${SCRATCH})
