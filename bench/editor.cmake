add_benchmark(bench_editor SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_editor.cpp LIBS editor)
