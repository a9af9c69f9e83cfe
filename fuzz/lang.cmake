# INI files and language files: the texts the add-on reads from disk and resources.
add_fuzz_target(fuzz_ini ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_ini.cpp framework kit)
add_fuzz_target(fuzz_llt ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_llt.cpp framework kit)
