if(TARGET orbeat_core AND TARGET gen_VorlaneE)
  add_benchmark(bench_host SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_host.cpp LIBS orbeat_core player kit_harness)
  target_compile_definitions(bench_host PRIVATE BENCH_EDITOR_ADDON="$<TARGET_FILE:gen_VorlaneE>")
  add_dependencies(bench_host gen_VorlaneE)

  # From a signal to the end of the player's process, with the editor loaded.
  add_executable(bench_quit_child ${CMAKE_CURRENT_SOURCE_DIR}/QuitChild.cpp)
  target_link_libraries(bench_quit_child PRIVATE orbeat_core kit_harness)
  add_benchmark(bench_quit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_quit.cpp LIBS kit)
  target_compile_definitions(bench_quit PRIVATE
    BENCH_EDITOR_ADDON="$<TARGET_FILE:gen_VorlaneE>"
    QUIT_CHILD="$<TARGET_FILE:bench_quit_child>")
  add_dependencies(bench_quit bench_quit_child gen_VorlaneE)
endif()
