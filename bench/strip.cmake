add_benchmark(bench_strip SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_strip.cpp LIBS editor)
target_compile_definitions(bench_strip PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
