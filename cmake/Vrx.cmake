# Helpers shared by the targets of the project.

# The installed application folder: the host with every library it loads at run time beside it.
set(VRX_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/vrx03)

# Version data stamped into every binary of ours, read back by os::FileVersion. Only os/VersionStamp.cpp
# reads it, from a generated header that is rewritten only when its text changes, so a reconfigure
# rebuilds nothing. The build time is SOURCE_DATE_EPOCH when the builder sets one (reproducible builds),
# else the time of the commit the sources are at, else the time this build folder was first configured:
# none of them moves while the sources stay as they are.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VRX_BUILD_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(VRX_BUILD_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE VRX_BUILD_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT VRX_BUILD_EPOCH MATCHES "^[0-9]+$")
    if(NOT VRX_FIRST_CONFIGURE_EPOCH)
      string(TIMESTAMP epoch "%s" UTC)
      set(VRX_FIRST_CONFIGURE_EPOCH ${epoch} CACHE INTERNAL "When this build folder was first configured")
    endif()
    set(VRX_BUILD_EPOCH ${VRX_FIRST_CONFIGURE_EPOCH})
  endif()
endif()
set(VRX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionStampData.h.in ${VRX_GENERATED_DIR}/VersionStampData.h @ONLY)

# Each target made from a folder of src/ sees the headers of that folder and of the targets it links,
# and no others: its include folder in the build tree holds a link to its own source folder only. An
# include of a folder the target does not link fails to compile (tests/layers checks the layer order).
function(vrx_layer_includes name dir visibility)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  set(link ${root}/${dir})
  set(source ${PROJECT_SOURCE_DIR}/src/${dir})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(NOT current STREQUAL source)
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
  target_include_directories(${name} ${visibility} ${root})
endfunction()

# vrx_static_library(name dir [PUBLIC_HEADERS] DEPS a b ...): one static library from every source under
# src/<dir>, linking exactly the targets its files include; PUBLIC_HEADERS when they include the exported
# functions' contracts in include/.
function(vrx_static_library name dir)
  cmake_parse_arguments(ARG "PUBLIC_HEADERS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h ${PROJECT_SOURCE_DIR}/src/${dir}/*.ui)
  add_library(${name} STATIC ${srcs})
  vrx_layer_includes(${name} ${dir} PUBLIC)
  if(ARG_PUBLIC_HEADERS)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vrx_shared_module(name SOURCES ... DEPS ... [LAYER dir]): a run-time loaded library of ours (libName.so)
# implementing a contract of include/; LAYER when its sources include each other from src/<dir>.
function(vrx_shared_module name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  if(ARG_LAYER)
    vrx_layer_includes(${name} ${ARG_LAYER} PRIVATE)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VRX_RUNTIME_MODULES ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${VRX_INSTALL_APPDIR})
endfunction()
