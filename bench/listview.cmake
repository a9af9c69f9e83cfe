add_benchmark(bench_listview SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_listview.cpp LIBS kit kit_harness)
