# Image bytes from the add-on's resources, decoded into bitmaps.
add_fuzz_target(fuzz_png_bitmap ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_png_bitmap.cpp kit)
