add_benchmark(bench_messaging SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_messaging.cpp LIBS kit)
