add_fuzz_target(fuzz_resources ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_resources.cpp kit)
