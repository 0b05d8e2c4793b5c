include(GoogleTest)

# Compiler warnings shared by every target of the project.
function(reelwick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${REELWICK_WERROR}>:-Werror>
    # g++ 12 at -O2 and above reports std::string concatenation as overlapping copies and
    # moves of a std::variant as reads of uninitialized memory, known false positives.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict
      -Wno-maybe-uninitialized>)
endfunction()

# reelwick_platform_library(<name> SOURCES ...)
# A platform stand-in: one shared library in <build>/platform, public headers in include/.
function(reelwick_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${REELWICK_PLATFORM_DIR}
    OUTPUT_NAME reelwick-${name}
    CXX_VISIBILITY_PRESET default
    VISIBILITY_INLINES_HIDDEN OFF)
  reelwick_warnings(${name})
endfunction()

# reelwick_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable; each test case becomes a ctest test carrying LABELS.
function(reelwick_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  reelwick_warnings(${name})
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# reelwick_benchmark(<name> SOURCES ... LIBS ...)
function(reelwick_benchmark name)
  if(NOT REELWICK_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  reelwick_warnings(${name})
endfunction()

# Copies files into a bundle folder after the target builds.
function(reelwick_bundle_files target dir)
  foreach(file ${ARGN})
    get_filename_component(absolute ${file} ABSOLUTE)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${absolute} ${dir}/
      VERBATIM)
  endforeach()
endfunction()

# reelwick_framework(<name> SOURCES ... INFO_PLIST <file> HEADERS ...)
# A deliverable framework: a shared library at Reelwick.app/Frameworks/<name>.framework/<name>
# with its Info.plist and its public headers in Headers/. Symbols are hidden unless marked
# for export.
function(reelwick_framework name)
  cmake_parse_arguments(ARG "" "INFO_PLIST" "SOURCES;HEADERS" ${ARGN})
  set(dir ${REELWICK_APP_DIR}/Frameworks/${name}.framework)
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${dir})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  # The bundle's folder layout hides the library from CMake's own run path for linkers of it.
  target_link_options(${name} INTERFACE "-Wl,-rpath,${dir}")
  reelwick_warnings(${name})
  reelwick_bundle_files(${name} ${dir} ${ARG_INFO_PLIST})
  reelwick_bundle_files(${name} ${dir}/Headers ${ARG_HEADERS})
endfunction()

# reelwick_extension(<name> SOURCES ... INFO_PLIST <file>)
# An app extension: an executable at Reelwick.app/PlugIns/<name>.appex/<name> with its
# Info.plist.
function(reelwick_extension name)
  cmake_parse_arguments(ARG "" "INFO_PLIST" "SOURCES" ${ARGN})
  set(dir ${REELWICK_APP_DIR}/PlugIns/${name}.appex)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
  reelwick_warnings(${name})
  reelwick_bundle_files(${name} ${dir} ${ARG_INFO_PLIST})
endfunction()

# reelwick_exports_test(<test name> LIBRARY <target> REQUIRED <symbol>... [ALLOWED <regex>...])
# A test that fails when the library exports anything beyond its public API.
function(reelwick_exports_test name)
  cmake_parse_arguments(ARG "" "LIBRARY" "REQUIRED;ALLOWED" ${ARGN})
  string(REPLACE ";" "@@" required "${ARG_REQUIRED}")
  string(REPLACE ";" "@@" allowed "${ARG_ALLOWED}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${ARG_LIBRARY}>
    "-DREQUIRED=${required}" "-DALLOWED=${allowed}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
endfunction()
