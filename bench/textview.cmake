add_benchmark(bench_text_view SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_text_view.cpp LIBS kit kit_harness)
add_benchmark(bench_long_line SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_long_line.cpp LIBS kit kit_harness)
