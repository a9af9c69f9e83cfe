add_fuzz_target(fuzz_textencoding ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_textencoding.cpp kit)
