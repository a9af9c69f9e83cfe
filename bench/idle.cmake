# The player with both add-ons at rest while a song plays, against GStreamer
# alone playing the same file.
if(TARGET orbeat AND TARGET gen_VorlaneE AND TARGET gen_VorlaneD)
  add_benchmark(bench_idle SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_idle.cpp LIBS core framework kit)
  target_compile_definitions(bench_idle PRIVATE
    ORBEAT_PROGRAM="$<TARGET_FILE:orbeat>"
    ORBEAT_ADDONS="${CMAKE_BINARY_DIR}/lib/orbeat/add-ons")
  add_dependencies(bench_idle orbeat gen_VorlaneE gen_VorlaneD)
endif()
