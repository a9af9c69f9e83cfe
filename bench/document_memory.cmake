add_benchmark(bench_document_memory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_document_memory.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SjisFiles.cpp LIBS editor)
target_compile_definitions(bench_document_memory PRIVATE
  BUILT_IN_LANGUAGE="${CMAKE_SOURCE_DIR}/resources/BuiltInLanguage.llt")
