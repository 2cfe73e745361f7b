# zolva_web_app(TARGET): links the game as a page: zolva.html with zolva.js, zolva.wasm and the
# content folder packed into zolva.data, which the page fetches with a progress bar.
function(zolva_web_app target)
  set(web "${PROJECT_SOURCE_DIR}/cmake/web")
  set(content "${PROJECT_SOURCE_DIR}/content")
  # Statically linked, ICU's common library needs its data library (here the stub that reads the
  # data from a file) named too.
  find_package(ICU REQUIRED COMPONENTS uc data)
  target_link_libraries(${target} PRIVATE zolva_backend_web ICU::data)
  # ICU's data, cut down by deps.sh; pre.js points ICU at its folder.
  set(icu_data "")
  foreach(p ${zolva_web_prefixes})
    file(GLOB found "${p}/share/icu/icudt*l.dat")
    list(APPEND icu_data ${found})
  endforeach()
  list(LENGTH icu_data n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "web: expected one cut ICU data file among the deps, found: ${icu_data}")
  endif()
  get_filename_component(icu_name "${icu_data}" NAME)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=2MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall
    -sMINIFY_HTML=0
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--preload-file ${content}@/content"
    "SHELL:--preload-file ${icu_data}@/icu/${icu_name}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/pre.js" "${web}/shell.html")
endfunction()
