# Starting the player at the editor's first run until the playing song's lyrics
# are on screen, against the smallest program of the platform to its first frame.
if(TARGET orbeat_core AND TARGET gen_VorlaneE)
  add_executable(first_lyrics_child ${CMAKE_CURRENT_SOURCE_DIR}/FirstLyricsChild.cpp)
  target_link_libraries(first_lyrics_child PRIVATE orbeat_core kit_harness)
  add_benchmark(bench_first_lyrics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_first_lyrics.cpp LIBS orbeat_core kit)
  target_compile_definitions(bench_first_lyrics PRIVATE
    FIRST_LYRICS_CHILD="$<TARGET_FILE:first_lyrics_child>"
    EDITOR_ADDON="$<TARGET_FILE:gen_VorlaneE>")
  add_dependencies(bench_first_lyrics first_lyrics_child gen_VorlaneE)
endif()
