# Edits of arbitrary bytes in a text view's buffer and layout.
add_fuzz_target(fuzz_text_edits ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_text_edits.cpp kit)
