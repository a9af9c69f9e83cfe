add_benchmark(bench_ports SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_ports.cpp LIBS kit)
