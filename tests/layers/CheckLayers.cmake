# Fails when a file under src/ includes a header of a folder above its own layer.
#   cmake -DVRX_SRC=<src folder> [-DVRX_INCLUDE=<public header folder>] -P CheckLayers.cmake
#
# Layers, lowest first: platform <- foundation <- logging | core <- production. Inside the platform the
# run-time part (rtl) is at the bottom and the window part (ui) on top. The stand-ins of the sibling
# modules sit on the core; the host program loads the module by name, so it knows only the foundation;
# the crypt library stands alone. "include" is the folder of the public headers (the exported functions'
# contracts), which the platform knows nothing of.
#
# Each row: a folder, then the folders its files may include besides their own. "platform" stands for
# every part of the platform. A folder under src/ missing from this table is an error too, so that a new
# one gets its place here.
cmake_minimum_required(VERSION 3.25)

set(layers
  "platform/rtl:"
  "platform/os:platform/rtl"
  "platform/db:platform/rtl"
  "platform/ui:platform/rtl platform/os platform/db"
  "foundation:platform include"
  "logging:platform"
  "core:platform foundation include"
  "production:platform foundation logging core include"
  "siblings:platform foundation core include"
  "host:platform foundation include"
  "crypt:include")

if(NOT VRX_SRC)
  message(FATAL_ERROR "Usage: cmake -DVRX_SRC=<src folder> [-DVRX_INCLUDE=<folder>] -P CheckLayers.cmake")
endif()
get_filename_component(VRX_SRC "${VRX_SRC}" ABSOLUTE)
if(NOT VRX_INCLUDE)
  get_filename_component(VRX_INCLUDE "${VRX_SRC}/../include" ABSOLUTE)
endif()

set(folders "")
foreach(row IN LISTS layers)
  string(REPLACE ":" ";" parts "${row}")
  list(GET parts 0 folder)
  list(APPEND folders ${folder})
  set(allowed "")
  list(LENGTH parts n)
  if(n GREATER 1)
    list(GET parts 1 allowed)
    string(REPLACE " " ";" allowed "${allowed}")
  endif()
  set(allowed_${folder} ${folder} ${allowed})
endforeach()

# The folder (a row of the table) that a path relative to src/ lies in; empty when none.
function(layer_of rel out)
  set(found "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${rel}" 0 ${len} head)
    if(head STREQUAL "${folder}/")
      set(found ${folder})
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${VRX_SRC}" "${VRX_SRC}/*.h" "${VRX_SRC}/*.cpp")
foreach(rel IN LISTS files)
  layer_of("${rel}" own)
  if(own STREQUAL "")
    list(APPEND problems "${rel}: its folder has no layer in tests/layers/CheckLayers.cmake")
    continue()
  endif()
  get_filename_component(dir "${rel}" DIRECTORY)
  file(STRINGS "${VRX_SRC}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" inc "${line}")
    # What the include names: a file beside the includer, else a path from src/, else a public header.
    set(target "")
    if(EXISTS "${VRX_SRC}/${dir}/${inc}" AND NOT IS_DIRECTORY "${VRX_SRC}/${dir}/${inc}")
      get_filename_component(abs "${VRX_SRC}/${dir}/${inc}" ABSOLUTE)
      file(RELATIVE_PATH target_rel "${VRX_SRC}" "${abs}")
      layer_of("${target_rel}" target)
    endif()
    if(target STREQUAL "")
      layer_of("${inc}" target)
    endif()
    if(target STREQUAL "" AND EXISTS "${VRX_INCLUDE}/${inc}")
      set(target include)
    endif()
    if(target STREQUAL "")
      continue()  # a system, Qt or generated header
    endif()
    set(ok FALSE)
    foreach(a IN LISTS allowed_${own})
      if(target STREQUAL a OR (a STREQUAL "platform" AND target MATCHES "^platform/"))
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      list(JOIN allowed_${own} ", " may)
      list(APPEND problems "${rel}: includes \"${inc}\" of ${target} (${own} may include only ${may})")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that go up a layer:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Layers kept: ${count} files")
