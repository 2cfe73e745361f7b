# HarfBuzz's one-file build from deps.sh (Debian's ships its CMake config for the desktop only).
find_path(ZOLVA_HARFBUZZ_INCLUDE hb.h PATH_SUFFIXES harfbuzz REQUIRED)
find_library(ZOLVA_HARFBUZZ_LIBRARY harfbuzz REQUIRED)
if(NOT TARGET harfbuzz::harfbuzz)
  add_library(harfbuzz::harfbuzz STATIC IMPORTED)
  set_target_properties(harfbuzz::harfbuzz PROPERTIES IMPORTED_LOCATION "${ZOLVA_HARFBUZZ_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZOLVA_HARFBUZZ_INCLUDE}")
endif()
set(harfbuzz_FOUND TRUE)
