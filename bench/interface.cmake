add_benchmark(bench_interface SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_interface.cpp LIBS kit)
