add_fuzz_target(fuzz_peak_file ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_peak_file.cpp player)
