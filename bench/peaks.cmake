if(TARGET orbeat_core)
  pkg_check_modules(BENCH_GST REQUIRED IMPORTED_TARGET gstreamer-1.0)
  add_benchmark(bench_peaks SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_peaks.cpp
    LIBS orbeat_core PkgConfig::BENCH_GST)
  target_compile_definitions(bench_peaks PRIVATE
    BENCH_SUNG_DEMO="${CMAKE_BINARY_DIR}/share/orbeat/demo/Orbeat Demo Sung.wav")
  add_dependencies(bench_peaks orbeat_demo)
endif()
