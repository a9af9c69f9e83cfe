# Small helpers shared by every folder's CMakeLists.txt.

# add_system_library(NAME DIR LIBS...): one static library of a subsystem folder,
# built from every source in it, linked into the add-on and into its tests.
function(add_system_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # A folder whose sources have not been written yet still configures.
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# add_unit_tests(NAME [X11] SOURCES ... LIBS ...): a GoogleTest
# program. Every test case runs as its own process with its own temporary HOME
# and XDG folders (see tests/common/TempHome.h). The program's name is its
# tests' label, so `./do test tsan 'REGEX'` runs the programs whose names match.
function(add_unit_tests name)
  cmake_parse_arguments(T "X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Every test program can drive the display as a user would.
  target_link_libraries(${name} PRIVATE test_main ${T_LIBS} kit_harness GTest::gtest GTest::gmock)
  if(T_X11)
    set(display_env "KIT_DISPLAY=x11")
  else()
    set(display_env "KIT_DISPLAY=headless")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${display_env}" TIMEOUT 120 LABELS ${name})
endfunction()

# add_fuzz_target(NAME SOURCE LIBS...): a libFuzzer program (./do fuzz).
function(add_fuzz_target name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# add_benchmark(NAME SOURCES... LIBS ...): a Google Benchmark program (./do bench),
# with the main of bench/BenchMain.cpp: medians of repetitions, ratios of medians.
function(add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} kit_harness bench_main)
endfunction()
