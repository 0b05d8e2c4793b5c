include(GoogleTest)

# Compiler warnings shared by every target of the project.
function(reelwick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${REELWICK_WERROR}>:-Werror>)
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
