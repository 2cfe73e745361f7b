# GLM's headers from Debian's libglm-dev, as deps.sh unpacked them.
find_path(ZOLVA_GLM_INCLUDE glm/glm.hpp REQUIRED)
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZOLVA_GLM_INCLUDE}")
endif()
set(glm_FOUND TRUE)
