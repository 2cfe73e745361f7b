# tinygltf: Debian's header, its implementation compiled for the web by deps.sh.
find_path(ZOLVA_TINYGLTF_INCLUDE tiny_gltf.h REQUIRED)
find_library(ZOLVA_TINYGLTF_LIBRARY tinygltf REQUIRED)
find_package(nlohmann_json REQUIRED)
if(NOT TARGET TinyGLTF::TinyGLTF)
  add_library(TinyGLTF::TinyGLTF STATIC IMPORTED)
  set_target_properties(TinyGLTF::TinyGLTF PROPERTIES IMPORTED_LOCATION "${ZOLVA_TINYGLTF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZOLVA_TINYGLTF_INCLUDE}"
    INTERFACE_LINK_LIBRARIES nlohmann_json::nlohmann_json)
endif()
set(TinyGLTF_FOUND TRUE)
