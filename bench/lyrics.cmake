add_benchmark(bench_lyrics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_lyrics.cpp LIBS lyrics)
