# The layer check itself: over the small tree in tree/, judged by the build's table, every file named up_*
# must be reported and no other one. A check that stops matching includes would otherwise pass every tree
# in silence.
#   cmake -DVRX_CHECK=<CheckLayers.cmake> -DVRX_TREE=<tree folder> -DVRX_TABLE=<layer table> -P CheckLayersCatches.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -DVRX_SRC=${VRX_TREE}/src -DVRX_INCLUDE=${VRX_TREE}/include -DVRX_TABLE=${VRX_TABLE}
                        -P ${VRX_CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with upward includes:\n${out}${err}")
endif()

file(GLOB_RECURSE files RELATIVE ${VRX_TREE}/src ${VRX_TREE}/src/*)
set(wrong "")
foreach(rel IN LISTS files)
  get_filename_component(name ${rel} NAME)
  string(FIND "${err}" "  ${rel}: " at)
  if(name MATCHES "^up_" AND at EQUAL -1)
    list(APPEND wrong "not reported: ${rel}")
  elseif(NOT name MATCHES "^up_" AND NOT at EQUAL -1)
    list(APPEND wrong "reported: ${rel}")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "The check judged the tree wrongly:\n  ${text}\nIts output:\n${err}")
endif()
