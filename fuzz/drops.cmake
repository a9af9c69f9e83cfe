# Data that other programs drop on a window: uri-lists turned into file paths
# and the drop message built from them.
add_fuzz_target(fuzz_uri_list ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_uri_list.cpp kit)
