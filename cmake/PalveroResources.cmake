# palvero_embed_resources(<target> MANIFEST <file>)
# Makes the OBJECT library <target> holding the resources a manifest lists
# (see platform/tools/palvero-rcgen): linking it into an executable registers
# them as the program module's resources before main() runs.
function(palvero_embed_resources name)
  cmake_parse_arguments(R "" "MANIFEST" "" ${ARGN})
  get_filename_component(manifest "${R_MANIFEST}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND palvero-rcgen "${manifest}" "${out}" "${out}.d"
    DEPENDS palvero-rcgen "${manifest}"
    DEPFILE "${out}.d"
    COMMENT "Embedding the resources listed in ${R_MANIFEST}"
    VERBATIM)
  add_library(${name} OBJECT "${out}")
  target_link_libraries(${name} PRIVATE platform platform_internal palvero_warnings)
endfunction()
