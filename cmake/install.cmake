# Installation (cmake --install, make install PREFIX=...): ktr with klf2kln, qlmdump and its
# database plug-in DataBase.so in bin/; libkplatform.so, libdrevel.so, libquillmark.so and
# libquillmarkd.so in lib/ with versioned names; the public headers in include/kestrun/; a
# pkg-config file per library in lib/pkgconfig/; the CMake package Kestrun in lib/cmake/Kestrun/.
# Everything installed finds its libraries through a run path relative to itself, so the tree
# works wherever it is installed or moved, and nothing installed names the build folder.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The libraries carry the program's version; the major number is their SONAME's.
file(STRINGS ${CMAKE_SOURCE_DIR}/program/run/run_state.h KESTRUN_VERSION_LINE REGEX "VERSION_MAJOR = ")
if(NOT KESTRUN_VERSION_LINE MATCHES "VERSION_MAJOR = ([0-9]+), VERSION_MINOR = ([0-9]+), VERSION_PATCH = ([0-9]+)")
  message(FATAL_ERROR "no version numbers in program/run/run_state.h")
endif()
set(KESTRUN_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
set(KESTRUN_SOVERSION ${CMAKE_MATCH_1})

set(KESTRUN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kestrun)
set(KESTRUN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kestrun)
# Relative paths inside the installed tree (LIBDIR may be lib or lib/<multiarch>).
file(RELATIVE_PATH KESTRUN_BIN_TO_LIB /p/${CMAKE_INSTALL_BINDIR} /p/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH KESTRUN_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
file(RELATIVE_PATH KESTRUN_CMAKE_TO_PREFIX /p/${KESTRUN_INSTALL_CMAKEDIR} /p)
string(REGEX REPLACE "/$" "" KESTRUN_PC_TO_PREFIX "${KESTRUN_PC_TO_PREFIX}")
string(REGEX REPLACE "/$" "" KESTRUN_CMAKE_TO_PREFIX "${KESTRUN_CMAKE_TO_PREFIX}")

set(KESTRUN_LIBRARIES kplatform drevel quillmark quillmarkd)
set(KESTRUN_PROGRAMS ktr klf2kln qlmdump)
set_target_properties(${KESTRUN_LIBRARIES} PROPERTIES VERSION ${KESTRUN_VERSION} SOVERSION ${KESTRUN_SOVERSION})
if(TARGET kplatform_tsan)
  set_target_properties(kplatform_tsan PROPERTIES VERSION ${KESTRUN_VERSION} SOVERSION ${KESTRUN_SOVERSION})
endif()
# The run paths: in the build tree the build folder alone, installed the program's own folder
# ($ORIGIN, the libraries) or the library folder beside it (the programs). CMake's own rewrite at
# install time is not used: it links the build tree with one empty element more after the build
# folder ("<build>:"), room for its edit, and the loader takes an empty element for the current
# folder, so a library put there by anyone would be loaded into every run started there. The
# build tree is linked with its run path as installed programs are (BUILD_WITH_INSTALL_RPATH),
# that run path being the build folder with slashes after it (the same folder) until it is as
# long as the installed one, which the install writes in its place (below).
set(KESTRUN_LIB_RPATH "$ORIGIN")
set(KESTRUN_BIN_RPATH "$ORIGIN/${KESTRUN_BIN_TO_LIB}")
string(REGEX REPLACE "/$" "" KESTRUN_BIN_RPATH "${KESTRUN_BIN_RPATH}")
set(KESTRUN_TREE_RPATH "${CMAKE_BINARY_DIR}")
string(LENGTH "${KESTRUN_BIN_RPATH}" kestrun_rpath_room)
string(LENGTH "${KESTRUN_TREE_RPATH}" kestrun_tree_length)
while(kestrun_tree_length LESS kestrun_rpath_room)
  string(APPEND KESTRUN_TREE_RPATH "/")
  math(EXPR kestrun_tree_length "${kestrun_tree_length} + 1")
endwhile()
set_target_properties(${KESTRUN_LIBRARIES} ${KESTRUN_PROGRAMS} dabas_sqlite PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${KESTRUN_TREE_RPATH}")

# The test build (KESTRUN_FAULTS, make build and make test) carries the fault points of
# platform/faults.h: it is not installed, except into the test's own prefix. make install
# builds and installs a build without them.
if(KESTRUN_FAULTS)
  install(CODE "
    if(NOT \"\$ENV{KESTRUN_INSTALL_TEST_BUILD}\")
      message(FATAL_ERROR \"${CMAKE_BINARY_DIR} is the test build, with fault points (KESTRUN_FAULTS): it is not installed. make install PREFIX=... builds and installs one without them.\")
    endif()")
endif()

install(TARGETS ${KESTRUN_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# ktr loads its database plug-in from its own folder.
install(TARGETS dabas_sqlite LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${KESTRUN_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The installed run paths, in the room of the build tree's (the file's times kept: a second
# install finds the file up to date and its run path already changed).
foreach(target ${KESTRUN_PROGRAMS} dabas_sqlite ${KESTRUN_LIBRARIES})
  if(target IN_LIST KESTRUN_LIBRARIES)
    set(dest ${CMAKE_INSTALL_LIBDIR})
    set(rpath "${KESTRUN_LIB_RPATH}")
  else()
    set(dest ${CMAKE_INSTALL_BINDIR})
    set(rpath "${KESTRUN_BIN_RPATH}")
  endif()
  install(CODE "file(RPATH_CHANGE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dest}/$<TARGET_FILE_NAME:${target}>\"
                     OLD_RPATH \"${KESTRUN_TREE_RPATH}\" NEW_RPATH \"${rpath}\")")
endforeach()

# Drevel's public header is its interface headers in one file, without the source tree's paths.
set(DREVEL_PUBLIC_PARTS felib/drevel_export.h felib/environment/api.h felib/torven/api.h felib/torven/api73.h
                        felib/access/api.h)
set(DREVEL_PUBLIC_HEADER ${CMAKE_BINARY_DIR}/include/drevel.h)
set(header "/* Drevel: the exported interface of libdrevel.so ${KESTRUN_VERSION} (Kestrun's FE file library).
 * Valid C and C++; C++ callers also get the thin wrappers of namespace drevel_call. */
#ifndef DREVEL_H
#define DREVEL_H
")
foreach(part ${DREVEL_PUBLIC_PARTS} CXX felib/environment/api_cxx.h)
  if(part STREQUAL "CXX")
    string(APPEND header "\n#ifdef __cplusplus\n")
    continue()
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${part})
  file(READ ${CMAKE_SOURCE_DIR}/${part} text)
  string(REGEX REPLACE "#pragma once\n" "" text "${text}")
  string(REGEX REPLACE "#include \"felib/[^\"]*\"[^\n]*\n" "" text "${text}")
  string(APPEND header "\n/* ---- ${part} ---- */\n${text}")
endforeach()
string(APPEND header "#endif /* __cplusplus */\n\n#endif /* DREVEL_H */\n")
file(CONFIGURE OUTPUT ${DREVEL_PUBLIC_HEADER} CONTENT "${header}" @ONLY)
install(FILES ${DREVEL_PUBLIC_HEADER} writer/api/qlma.hpp writer/api/qlma_c.h writer/api/qlma_status.h
              writer/api/qlmf.h
        DESTINATION ${KESTRUN_INSTALL_INCLUDEDIR})

# pkg-config: prefix found from the file's own place, so the tree may be installed anywhere.
set(KESTRUN_PC_drevel "Drevel, Kestrun's library of FE interface and result files")
set(KESTRUN_PC_quillmark "Quillmark, Kestrun's writer of QLM plot files")
set(KESTRUN_PC_quillmarkd "Quillmark with argument assertions (debug build)")
foreach(lib drevel quillmark quillmarkd)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc CONTENT
"prefix=\${pcfiledir}/${KESTRUN_PC_TO_PREFIX}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${KESTRUN_INSTALL_INCLUDEDIR}

Name: ${lib}
Description: ${KESTRUN_PC_${lib}}
Version: ${KESTRUN_VERSION}
Libs: -L\${libdir} -l${lib}
Cflags: -I\${includedir}
" @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The CMake package: find_package(Kestrun) gives Kestrun::drevel, Kestrun::quillmark and
# Kestrun::quillmarkd (shared libraries, include folder attached).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/cmake/KestrunConfig.cmake CONTENT
"# Kestrun ${KESTRUN_VERSION}: the imported targets Kestrun::drevel, Kestrun::quillmark and
# Kestrun::quillmarkd.
get_filename_component(_kestrun_prefix \"\${CMAKE_CURRENT_LIST_DIR}/${KESTRUN_CMAKE_TO_PREFIX}\" ABSOLUTE)
foreach(_kestrun_lib drevel quillmark quillmarkd)
  if(NOT TARGET Kestrun::\${_kestrun_lib})
    add_library(Kestrun::\${_kestrun_lib} SHARED IMPORTED)
    set_target_properties(Kestrun::\${_kestrun_lib} PROPERTIES
      IMPORTED_LOCATION \"\${_kestrun_prefix}/${CMAKE_INSTALL_LIBDIR}/lib\${_kestrun_lib}.so.${KESTRUN_VERSION}\"
      IMPORTED_SONAME \"lib\${_kestrun_lib}.so.${KESTRUN_SOVERSION}\"
      INTERFACE_INCLUDE_DIRECTORIES \"\${_kestrun_prefix}/${KESTRUN_INSTALL_INCLUDEDIR}\")
  endif()
endforeach()
unset(_kestrun_lib)
unset(_kestrun_prefix)
" @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/KestrunConfigVersion.cmake
  VERSION ${KESTRUN_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/KestrunConfig.cmake ${CMAKE_BINARY_DIR}/cmake/KestrunConfigVersion.cmake
        DESTINATION ${KESTRUN_INSTALL_CMAKEDIR})

# The test (make test): the test build's own objects installed into a prefix of the test's own
# (no second build of the tree), then the programs of examples/ built against that prefix with
# pkg-config flags alone and through find_package, and run; the installed tree is moved and ktr
# still starts, and no installed file's run path names the build folder.
if(KESTRUN_TESTS)
  add_test(NAME install_examples
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/tests/install/work)
  set_tests_properties(install_examples PROPERTIES LABELS install TIMEOUT 600)
  # The README's lines for building a program of one's own, run as written (no loader path).
  add_test(NAME install_readme_link
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/readme_link.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/tests/install/readme_link)
  set_tests_properties(install_readme_link PROPERTIES LABELS install TIMEOUT 300)
  # No program or library of the build tree has an empty or relative run path element, and
  # libraries planted in a working folder are not loaded by the programs started there.
  add_test(NAME build_run_paths
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/build_run_paths.sh ${CMAKE_BINARY_DIR} ${CMAKE_C_COMPILER}
                   ${CMAKE_BINARY_DIR}/tests/install/run_paths)
  set_tests_properties(build_run_paths PROPERTIES LABELS install TIMEOUT 300)
  # make run and make install configure the tree without its tests: that configuration must
  # stand on its own (nothing of tests/ or bench/ reached from the rest of the tree).
  add_test(NAME configure_without_tests
           COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/tests/install/no_tests
                   -DCMAKE_BUILD_TYPE=Release -DKESTRUN_TESTS=OFF -DKESTRUN_FAULTS=OFF)
  set_tests_properties(configure_without_tests PROPERTIES LABELS install TIMEOUT 300)
endif()
