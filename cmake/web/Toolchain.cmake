# The web build: Debian's Emscripten, with the libraries scripts/web/deps.sh built from Debian's
# source packages. ZOLVA_WEB_PREFIXES lists their folders (the file deps.sh writes, one a line).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT ZOLVA_WEB_PREFIXES AND DEFINED ENV{ZOLVA_WEB_PREFIXES})
  set(ZOLVA_WEB_PREFIXES "$ENV{ZOLVA_WEB_PREFIXES}")
endif()
if(NOT EXISTS "${ZOLVA_WEB_PREFIXES}")
  message(FATAL_ERROR "ZOLVA_WEB_PREFIXES must name the list deps.sh writes (bash scripts/web.sh build does)")
endif()
file(STRINGS "${ZOLVA_WEB_PREFIXES}" zolva_web_prefixes)
# Try-compiles see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZOLVA_WEB_PREFIXES)

# Packages are searched only in those folders, Emscripten's system root and the small config
# files beside this one (for libraries whose Debian package ships a desktop-only CMake config).
list(APPEND CMAKE_FIND_ROOT_PATH ${zolva_web_prefixes} "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND CMAKE_PREFIX_PATH ${zolva_web_prefixes} "${CMAKE_CURRENT_LIST_DIR}/config")
set(pc "")
foreach(p ${zolva_web_prefixes})
  string(APPEND pc "${p}/lib/pkgconfig:${p}/share/pkgconfig:")
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} "${pc}")
set(ENV{PKG_CONFIG_PATH} "")
# Find modules for what Emscripten has built in (OpenAL).
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/modules")
# Configure-time probes run under node, without its fetch, which Emscripten 3.1.6's output takes for
# a browser's (it would fetch its .wasm by URL).
find_program(ZOLVA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZOLVA_NODE};--no-experimental-fetch")
# The game throws and catches (files, JSON); Emscripten's default turns a throw into an abort.
# zolva-web-compat.hpp stands in for what this libc++ lacks.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/include -include zolva-web-compat.hpp -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "-fexceptions")
# Libraries named bare (Bullet's, as on the desktop) are found in the deps' folders.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
foreach(p ${zolva_web_prefixes})
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -L${p}/lib")
endforeach()
# Emscripten's system root has an SDL2 config of its own that pulls in its downloading "port";
# ours is the one built from Debian's source.
foreach(p ${zolva_web_prefixes})
  if(EXISTS "${p}/lib/cmake/SDL2/SDL2Config.cmake")
    set(SDL2_DIR "${p}/lib/cmake/SDL2" CACHE PATH "SDL2 from Debian's source package" FORCE)
  endif()
endforeach()
# Everything links statically: pkg-config names the private dependencies too (vorbisfile's ogg).
set(PKG_CONFIG_ARGN "--static" CACHE STRING "")
