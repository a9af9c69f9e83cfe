add_benchmark(bench_journal SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_journal.cpp LIBS editor)
target_compile_definitions(bench_journal PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
