add_benchmark(bench_text_view SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_text_view.cpp LIBS kit kit_harness)
