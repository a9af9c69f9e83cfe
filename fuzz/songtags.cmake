add_fuzz_target(fuzz_song_tags ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_song_tags.cpp songtags)
