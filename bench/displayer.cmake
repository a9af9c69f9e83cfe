if(TARGET orbeat_core AND TARGET displayer_core)
  add_benchmark(bench_displayer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_displayer.cpp
    LIBS displayer_core orbeat_core player lyrics kit_harness)
endif()
