# The program's folders as libraries, and the order they include in.
#
# Each folder of src/ is one static library, palvero_<folder>, built on the
# libraries of the folders below it (PUBLIC, so each sees everything below).
# A folder may include its own headers and those of the folders below it,
# never one above, and the build enforces that twice:
#
#  - Every header is reached as "<folder>/<File>.h", so one include root of
#    src/ would let any folder reach any other. Instead each library gets an
#    include root of its own in the build tree, src-include/<folder>/, that
#    holds one symbolic link, <folder> -> src/<folder>. Linked PUBLIC, the
#    roots add up: palvero_ui sees utilities/, options/, pim/ and ui/ and
#    nothing else, so an include of a folder above does not compile.
#  - A header that only the folders above include is compiled only with
#    their roots and would escape that. palvero_include_order scans every
#    `#include "<folder>/...` line of src/ against the order before anything
#    of the program compiles and fails the build with the file and line.
#
# palvero_program_folder(<folder> <below>...)
#   <below>: the folders the folder builds on (or, for the lowest, the
#   target it builds on: platform). A new folder is one more call, e.g.
#   palvero_program_folder(dialogs views), after the folders it builds on;
#   the folders that build on it name it in theirs.

set(PALVERO_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/src-include")
set(PALVERO_INCLUDE_RULES "${CMAKE_BINARY_DIR}/src-include/include-order.txt")
set(PALVERO_INCLUDE_STAMP "${CMAKE_BINARY_DIR}/src-include/include-order.checked")

add_custom_target(palvero_include_order ALL DEPENDS "${PALVERO_INCLUDE_STAMP}")
# One line per folder, "<folder>: <folders it may include>", written once
# every folder has been declared (generation time sees the whole list).
file(GENERATE OUTPUT "${PALVERO_INCLUDE_RULES}"
  CONTENT "$<JOIN:$<TARGET_PROPERTY:palvero_include_order,PALVERO_FOLDER_RULES>,\n>\n")

function(palvero_program_folder folder)
  set(below ${ARGN})
  if(NOT below)
    message(FATAL_ERROR "palvero_program_folder(${folder}): name the folders (or the target) it builds on")
  endif()
  set(source "${PROJECT_SOURCE_DIR}/src/${folder}")
  if(NOT IS_DIRECTORY "${source}")
    message(FATAL_ERROR "palvero_program_folder(${folder}): there is no folder ${source}")
  endif()

  # What the folder may include: itself and everything its folders below may.
  set(sees ${folder})
  set(links)
  foreach(base ${below})
    get_property(known GLOBAL PROPERTY PALVERO_FOLDER_SEES_${base} SET)
    if(known)
      get_property(base_sees GLOBAL PROPERTY PALVERO_FOLDER_SEES_${base})
      list(APPEND sees ${base_sees})
      list(APPEND links palvero_${base})
    elseif(TARGET ${base})
      list(APPEND links ${base})
    else()
      message(FATAL_ERROR "palvero_program_folder(${folder}): ${base} is neither a folder declared before nor a target")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY PALVERO_FOLDER_SEES_${folder} ${sees})
  string(REPLACE ";" " " sees_text "${sees}")
  set_property(TARGET palvero_include_order APPEND PROPERTY PALVERO_FOLDER_RULES "${folder}: ${sees_text}")

  set(root "${PALVERO_INCLUDE_ROOTS}/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${source}" "${root}/${folder}" SYMBOLIC)

  file(GLOB sources CONFIGURE_DEPENDS "${source}/*.cpp")
  set(target palvero_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${links} PRIVATE palvero_warnings)
  # Every folder sees the generated utilities/ResourceIds.h (resources/).
  target_link_libraries(${target} PUBLIC palvero_resource_ids)
  add_dependencies(${target} palvero_include_order)
endfunction()

# The check itself: again whenever a source of src/ or the order changes.
file(GLOB_RECURSE PALVERO_INCLUDE_SCANNED CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp")
add_custom_command(OUTPUT "${PALVERO_INCLUDE_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}/src" -D "RULES=${PALVERO_INCLUDE_RULES}"
          -D "STAMP=${PALVERO_INCLUDE_STAMP}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludeOrder.cmake"
  DEPENDS ${PALVERO_INCLUDE_SCANNED} "${PALVERO_INCLUDE_RULES}" "${PROJECT_SOURCE_DIR}/cmake/CheckIncludeOrder.cmake"
  COMMENT "Checking that the program's folders include one way"
  VERBATIM)
