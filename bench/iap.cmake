# A change in the common-preferences window until two applications have applied it.
add_executable(iap_bench_child ${CMAKE_CURRENT_SOURCE_DIR}/IAPChild.cpp)
target_include_directories(iap_bench_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(iap_bench_child PRIVATE framework_ui framework kit)
add_benchmark(bench_iap SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_iap.cpp LIBS framework_ui framework kit)
target_compile_definitions(bench_iap PRIVATE IAP_CHILD="$<TARGET_FILE:iap_bench_child>")
add_dependencies(bench_iap iap_bench_child)
