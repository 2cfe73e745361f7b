# Emscripten's own OpenAL, over Web Audio: its al.h and alc.h in the system root, OpenAL Soft's
# extension headers from deps.sh beside them, the library a link flag.
find_path(ZOLVA_OPENAL_EXT_INCLUDE AL/alext.h REQUIRED)
set(OpenAL_FOUND TRUE)
set(OPENAL_FOUND TRUE)
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal"
    INTERFACE_INCLUDE_DIRECTORIES "${ZOLVA_OPENAL_EXT_INCLUDE}")
endif()
