add_benchmark(bench_recovery SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_recovery.cpp LIBS editor)
target_compile_definitions(bench_recovery PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
