add_benchmark(bench_lyrics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_lyrics.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SjisFiles.cpp LIBS lyrics)
add_benchmark(bench_lyrics_memory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_lyrics_memory.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SjisFiles.cpp LIBS lyrics)
add_benchmark(bench_sung_line SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_sung_line.cpp LIBS lyrics)
