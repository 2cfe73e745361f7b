# Shared build settings for every target of the project.

set(ZOLVA_CONTENT_DIR "${PROJECT_SOURCE_DIR}/content" CACHE PATH "The shipped data folder")

# Where `cmake --install` puts the game, each folder relative to the prefix. The program finds its
# content and its movie module from its own location, so the installed tree can be moved whole.
include(GNUInstallDirs)
set(ZOLVA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zolva" CACHE STRING "The content folder, under the prefix")
set(ZOLVA_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/zolva" CACHE STRING "The movie module's folder, under the prefix")
foreach(dir CMAKE_INSTALL_BINDIR ZOLVA_INSTALL_DATADIR ZOLVA_INSTALL_MODULEDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, not ${${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH ZOLVA_CONTENT_FROM_BIN "/p/${CMAKE_INSTALL_BINDIR}" "/p/${ZOLVA_INSTALL_DATADIR}")
file(RELATIVE_PATH ZOLVA_MODULE_FROM_BIN "/p/${CMAKE_INSTALL_BINDIR}" "/p/${ZOLVA_INSTALL_MODULEDIR}")

add_library(zolva_options INTERFACE)
target_compile_options(zolva_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
configure_file("${PROJECT_SOURCE_DIR}/cmake/DefaultContentDir.hpp.in" "${PROJECT_BINARY_DIR}/generated/DefaultContentDir.hpp" @ONLY)
target_include_directories(zolva_options INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
if(ZOLVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZOLVA_FUZZ needs clang (the fuzz preset uses clang-14)")
  endif()
  # Everything the fuzz targets link is instrumented for coverage; only they link libFuzzer's main.
  target_compile_options(zolva_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zolva_options INTERFACE -fsanitize=address,undefined)
elseif(ZOLVA_SANITIZE)
  target_compile_options(zolva_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zolva_options INTERFACE -fsanitize=address,undefined)
endif()

# zolva_library(NAME SOURCES... [LIBS ...]): one concern folder as a static library.
function(zolva_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zolva_options ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZOLVA_CORE_LIBS ${name})
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(zolva_add_subfolders)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zolva_test(NAME SOURCES... LIBS ...): a GoogleTest program registered with CTest.
function(zolva_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zolva_options ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(${name} PRIVATE ZOLVA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "ZOLVA_CONTENT_DIR=${ZOLVA_CONTENT_DIR}")
endfunction()

# The test movies and sounds (tools/test-media) are written here; a target that plays them gets
# the folder as ZOLVA_TEST_MEDIA_DIR and is built after them.
set(ZOLVA_TEST_MEDIA_DIR "${CMAKE_BINARY_DIR}/test-media")
function(zolva_use_test_media target)
  target_compile_definitions(${target} PRIVATE ZOLVA_TEST_MEDIA_DIR="${ZOLVA_TEST_MEDIA_DIR}")
  add_dependencies(${target} zolva_test_media)
endfunction()
