if(TARGET orbeat_core AND TARGET gen_VorlaneE)
  add_benchmark(bench_stamps SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_stamps.cpp
    LIBS orbeat_core lyrics kit_harness PkgConfig::GFX)
  target_compile_definitions(bench_stamps PRIVATE BENCH_EDITOR_ADDON="$<TARGET_FILE:gen_VorlaneE>")
  add_dependencies(bench_stamps gen_VorlaneE)
endif()
