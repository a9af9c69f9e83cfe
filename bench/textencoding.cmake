add_benchmark(bench_textencoding SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_textencoding.cpp LIBS kit)
