add_fuzz_target(fuzz_time_tag ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_time_tag.cpp lyrics)
add_fuzz_target(fuzz_lyrics_text ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_lyrics_text.cpp lyrics)
add_fuzz_target(fuzz_decode_lyrics ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_decode_lyrics.cpp lyrics)
add_fuzz_target(fuzz_archives ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_archives.cpp plugin)
