add_benchmark(bench_edit_views SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_edit_views.cpp LIBS editor)
target_compile_definitions(bench_edit_views PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
