add_benchmark(bench_controls SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_controls.cpp
  LIBS kit kit_harness)
