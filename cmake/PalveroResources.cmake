# palvero_embed_resources(<target> MANIFEST <file> [SEARCH <dir>...] [DEPENDS <file>...])
# Makes the OBJECT library <target> holding the resources a manifest lists
# (see platform/tools/palvero-rcgen): linking it into an executable registers
# them as the program module's resources before main() runs. Files the
# manifest names that are not beside it are looked for in the SEARCH folders;
# DEPENDS names the files the build makes there.
function(palvero_embed_resources name)
  cmake_parse_arguments(R "" "MANIFEST" "SEARCH;DEPENDS" ${ARGN})
  get_filename_component(manifest "${R_MANIFEST}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  set(search)
  foreach(dir ${R_SEARCH})
    list(APPEND search --search "${dir}")
  endforeach()
  add_custom_command(OUTPUT "${out}"
    COMMAND palvero-rcgen "${manifest}" "${out}" "${out}.d" ${search}
    DEPENDS palvero-rcgen "${manifest}" ${R_DEPENDS}
    DEPFILE "${out}.d"
    COMMENT "Embedding the resources listed in ${R_MANIFEST}"
    VERBATIM)
  add_library(${name} OBJECT "${out}")
  target_link_libraries(${name} PRIVATE platform platform_internal palvero_warnings)
endfunction()
