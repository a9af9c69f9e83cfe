add_benchmark(bench_interface SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_interface.cpp LIBS kit kit_harness)
add_benchmark(bench_interface_x11 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_interface_x11.cpp
  LIBS kit kit_harness PkgConfig::GFX)
