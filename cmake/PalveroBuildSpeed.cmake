# What keeps the build cheap: the fastest linker Debian has. (Precompiled
# headers were tried and dropped: with GCC 12, loading a 90-130 MB header
# image in every small source cost more than the parsing it saved, 45
# CPU-minutes for the plain build against 26 without.)

# mold, else lld, else the system's linker.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" PALVERO_LINKER_${linker})
  if(PALVERO_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()
