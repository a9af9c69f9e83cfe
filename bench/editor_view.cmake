add_benchmark(bench_editor_view SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_editor_view.cpp LIBS editor)
target_compile_definitions(bench_editor_view PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
