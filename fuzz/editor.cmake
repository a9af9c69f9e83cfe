add_fuzz_target(fuzz_tag_edit ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_tag_edit.cpp editor)
add_fuzz_target(fuzz_journal_steps ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_journal_steps.cpp editor)
add_fuzz_target(fuzz_recovery_file ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_recovery_file.cpp editor)
add_fuzz_target(fuzz_word_timing ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_word_timing.cpp editor)
