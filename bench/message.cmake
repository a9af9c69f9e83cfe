add_benchmark(bench_message_flatten SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_message_flatten.cpp LIBS kit)
