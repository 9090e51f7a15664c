# Helpers shared by the targets of the project.

# The installed application folder: the host with every library it loads at run time beside it.
set(VRX_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/vrx03)

# Version data stamped into every binary of ours: read back by os::FileVersion.
string(TIMESTAMP VRX_BUILD_EPOCH "%s" UTC)
set(VRX_VERSION_DEFINES
  VRX_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  VRX_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  VRX_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  VRX_VERSION_BUILD=0
  VRX_BUILD_EPOCH=${VRX_BUILD_EPOCH})

# vrx_static_library(name DEPS a b ...): one static library from every source under src/<dir>.
function(vrx_static_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h ${PROJECT_SOURCE_DIR}/src/${dir}/*.ui)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE ${VRX_VERSION_DEFINES})
endfunction()

# vrx_shared_module(name SOURCES ... DEPS ...): a run-time loaded library of ours (libName.so).
function(vrx_shared_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE ${VRX_VERSION_DEFINES})
  set_property(GLOBAL APPEND PROPERTY VRX_RUNTIME_MODULES ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${VRX_INSTALL_APPDIR})
endfunction()
