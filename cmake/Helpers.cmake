# Ninja does not rerun moc when a glob brings in a new header: when a target's list of
# sources changed since the last configure, drop its moc timestamp so moc runs again.
function(vymex_rerun_moc_on_new_sources name)
  get_target_property(sources ${name} SOURCES)
  string(REPLACE ";" "\n" listing "${sources}")
  set(listing_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(previous "")
  if(EXISTS ${listing_file})
    file(READ ${listing_file} previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    file(WRITE ${listing_file} "${listing}")
  endif()
endfunction()

# vymex_library(NAME DIR [FLAT] [DEPS ...]): a static library of every source in DIR
# (recursively, except main.cpp), so that folders grow without edits here. FLAT takes
# DIR's own files only, for a folder whose sub-folders are libraries of their own.
function(vymex_library name dir)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  if(ARG_FLAT)
    set(glob GLOB)
  else()
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vymex_rerun_moc_on_new_sources(${name})
endfunction()

# vymex_tests(NAME DIR [DEPS ...]): one GoogleTest executable of every source in DIR,
# registered with ctest test by test.
function(vymex_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  vymex_rerun_moc_on_new_sources(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# vymex_gzip(OUTPUT SOURCE): OUTPUT is SOURCE compressed as Debian wants it (best compression,
# no name or time stamp inside, so the package is the same on every build), made by the
# "programs" target.
function(vymex_gzip output source)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${output}" target)
  add_custom_target(${target} DEPENDS ${output})
  add_dependencies(programs ${target})
endfunction()
