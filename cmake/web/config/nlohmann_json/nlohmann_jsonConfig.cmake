# nlohmann/json's header from Debian's nlohmann-json3-dev, as deps.sh unpacked it.
find_path(ZOLVA_JSON_INCLUDE nlohmann/json.hpp REQUIRED)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZOLVA_JSON_INCLUDE}")
endif()
set(nlohmann_json_FOUND TRUE)
