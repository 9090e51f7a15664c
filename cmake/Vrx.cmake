# Helpers shared by the targets of the project.

# The installed application folder: the host with every library it loads at run time beside it.
set(VRX_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/vrx03)

# Version data stamped into every binary of ours, read back by os::FileVersion. Only os/StampSection.cpp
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

# The exported functions' contracts (include/), for the code that implements or loads them; the layer
# table calls them "include".
add_library(contracts INTERFACE)
target_include_directories(contracts INTERFACE ${PROJECT_SOURCE_DIR}/include)
set_target_properties(contracts PROPERTIES VRX_LAYER include)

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
  set_target_properties(${name} PROPERTIES VRX_LAYER ${dir})
  set_property(GLOBAL APPEND PROPERTY VRX_LAYER_TARGETS ${name})
endfunction()

# The table tests/layers checks the includes against, written from the build's own links: for each folder
# of src/, the folders of the targets that its targets link directly (the parts of "platform" one by one;
# "include" for the contracts). One row per folder; the targets made from one folder
# (the sibling stand-ins) add up.
set(VRX_LAYER_TABLE ${VRX_GENERATED_DIR}/LayerTable.cmake)
function(vrx_write_layer_table)
  get_property(targets GLOBAL PROPERTY VRX_LAYER_TARGETS)
  set(folders "")
  foreach(t ${targets})
    get_target_property(dir ${t} VRX_LAYER)
    list(APPEND folders ${dir})
    get_target_property(links ${t} LINK_LIBRARIES)
    set(deps "")
    foreach(l ${links})
      string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,]*,(.*)>$" "\\1" l "${l}")
      if(TARGET ${l})
        get_target_property(type ${l} TYPE)
        get_target_property(layer ${l} VRX_LAYER)
        if(type STREQUAL "INTERFACE_LIBRARY" AND NOT layer)
          get_target_property(parts ${l} INTERFACE_LINK_LIBRARIES)
          list(APPEND deps ${parts})
        else()
          list(APPEND deps ${l})
        endif()
      endif()
    endforeach()
    foreach(d ${deps})
      if(TARGET ${d})
        get_target_property(layer ${d} VRX_LAYER)
        if(layer)
          list(APPEND allowed_${dir} ${layer})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(rows "")
  foreach(dir ${folders})
    set(allowed ${allowed_${dir}})
    if(allowed)
      list(REMOVE_DUPLICATES allowed)
      list(REMOVE_ITEM allowed ${dir})
      list(SORT allowed)
    endif()
    list(JOIN allowed " " text)
    string(APPEND rows "  \"${dir}:${text}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${VRX_LAYER_TABLE} CONTENT
    "# Written by cmake/Vrx.cmake from the targets' links: a folder of src/, then the folders it may include.\nset(layers\n${rows})\n"
    @ONLY)
endfunction()

# vrx_library(name dir STATIC|SHARED [PUBLIC_HEADERS] [EXCLUDE files...] DEPS a b ...): one library from every
# source under src/<dir> but the EXCLUDEd ones, linking exactly the targets its files include; PUBLIC_HEADERS
# when they include the exported functions' contracts in include/. A layer that more than one binary of a
# process needs (the module, the sibling stand-ins, the host) is SHARED, so that the process holds one copy
# of it: libvrx_<name>.so, found beside the binaries that load it and installed with them.
function(vrx_library name dir kind)
  cmake_parse_arguments(ARG "PUBLIC_HEADERS" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h ${PROJECT_SOURCE_DIR}/src/${dir}/*.ui)
  foreach(f ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/${dir}/${f})
  endforeach()
  add_library(${name} ${kind} ${srcs})
  vrx_layer_includes(${name} ${dir} PUBLIC)
  if(ARG_PUBLIC_HEADERS)
    target_link_libraries(${name} PUBLIC contracts)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(kind STREQUAL "SHARED")
    # Everything in it is seen by the binaries linking it (a library of this build only, not an interface
    # kept stable); calls inside it stay direct, as in a static library.
    set_target_properties(${name} PROPERTIES OUTPUT_NAME vrx_${name} CXX_VISIBILITY_PRESET default)
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
    install(TARGETS ${name} LIBRARY DESTINATION ${VRX_INSTALL_APPDIR})
  endif()
endfunction()

# vrx_shared_module(name SOURCES ... DEPS ... [LAYER dir]): a run-time loaded library of ours (libName.so)
# implementing a contract of include/; LAYER when its sources include each other from src/<dir>.
function(vrx_shared_module name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE contracts)
  if(ARG_LAYER)
    vrx_layer_includes(${name} ${ARG_LAYER} PRIVATE)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VRX_RUNTIME_MODULES ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${VRX_INSTALL_APPDIR})
endfunction()
