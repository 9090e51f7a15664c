# Fails when a file under src/ includes a header of a folder its target does not link.
#   cmake -DVRX_SRC=<src folder> -DVRX_TABLE=<layer table> [-DVRX_INCLUDE=<public header folder>] -P CheckLayers.cmake
#
# The table is the build's own (cmake/Vrx.cmake writes it from the targets' links): each row a folder, then
# the folders its files may include besides their own; "include" is the folder of the public headers (the
# exported functions' contracts). A folder under src/ missing from the table is an error too, so that a new
# one gets a target of its own.
#
# System calls live in platform/os only: a file elsewhere that includes a POSIX or Linux system header is
# reported as well.
cmake_minimum_required(VERSION 3.25)

if(NOT VRX_SRC OR NOT VRX_TABLE)
  message(FATAL_ERROR "Usage: cmake -DVRX_SRC=<src folder> -DVRX_TABLE=<table> [-DVRX_INCLUDE=<folder>] -P CheckLayers.cmake")
endif()
include(${VRX_TABLE})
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

# The headers of the operating system's own interface (POSIX and Linux, not the C and C++ standard ones).
set(system_header "^(sys|linux|asm|netinet|arpa|net)/|^(unistd|fcntl|pthread|dirent|pwd|grp|dlfcn|signal|poll|termios|syslog|spawn|sched|semaphore|elf|link|glob|fnmatch|libgen|utmp|ifaddrs|netdb|mqueue|aio|execinfo)\\.h$")
# The folders that may include them: platform/os, which exists for it, and crypt, a library on its own
# (loaded by name, linking only Qt Core and OpenSSL, no platform) that reads its key file itself.
set(system_folders platform/os crypt)

set(problems "")
file(GLOB_RECURSE files RELATIVE "${VRX_SRC}" "${VRX_SRC}/*.h" "${VRX_SRC}/*.cpp")
foreach(rel IN LISTS files)
  layer_of("${rel}" own)
  if(own STREQUAL "")
    list(APPEND problems "${rel}: its folder is no target of the build (no row in the layer table)")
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
      if(inc MATCHES "${system_header}" AND NOT own IN_LIST system_folders)
        list(APPEND problems "${rel}: includes the system header <${inc}> (system calls belong in platform/os)")
      endif()
      continue()  # a system, Qt or generated header
    endif()
    set(ok FALSE)
    foreach(a IN LISTS allowed_${own})
      if(target STREQUAL a)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      list(JOIN allowed_${own} ", " may)
      list(APPEND problems "${rel}: includes \"${inc}\" of ${target} (${own} links only ${may})")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes of folders that their target does not link, or of system headers outside platform/os:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Layers kept: ${count} files")
