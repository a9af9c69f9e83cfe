if(TARGET orbeat_core AND TARGET gen_VorlaneE)
  add_benchmark(bench_main_window SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_main_window.cpp
    LIBS orbeat_core kit_harness)
  target_compile_definitions(bench_main_window PRIVATE BENCH_EDITOR_ADDON="$<TARGET_FILE:gen_VorlaneE>")
  add_dependencies(bench_main_window gen_VorlaneE)
endif()
if(TARGET orbeat_core AND TARGET gen_VorlaneE)
  add_benchmark(bench_long_lyrics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_long_lyrics.cpp
    LIBS orbeat_core kit_harness)
  target_compile_definitions(bench_long_lyrics PRIVATE BENCH_EDITOR_ADDON="$<TARGET_FILE:gen_VorlaneE>")
  add_dependencies(bench_long_lyrics gen_VorlaneE)
endif()
