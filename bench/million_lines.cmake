add_benchmark(bench_million_lines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_million_lines.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SjisFiles.cpp LIBS editor)
target_compile_definitions(bench_million_lines PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
