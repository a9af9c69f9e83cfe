# Starting a process with the add-on and its languages, against an empty library.
if(TARGET gen_VorlaneE)
  add_library(bench_empty_library SHARED ${CMAKE_CURRENT_SOURCE_DIR}/EmptyLibrary.cpp)
  add_executable(startup_minimal_child ${CMAKE_CURRENT_SOURCE_DIR}/MinimalChild.cpp)
  target_link_libraries(startup_minimal_child PRIVATE ${CMAKE_DL_LIBS})
  add_executable(startup_child ${CMAKE_CURRENT_SOURCE_DIR}/StartupChild.cpp)
  target_link_libraries(startup_child PRIVATE framework kit)
  add_resources(startup_child ${CMAKE_SOURCE_DIR}/resources/resources.list)
  add_benchmark(bench_startup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_startup.cpp LIBS kit)
  target_compile_definitions(bench_startup PRIVATE
    STARTUP_CHILD="$<TARGET_FILE:startup_child>"
    MINIMAL_CHILD="$<TARGET_FILE:startup_minimal_child>"
    ADDON_PATH="$<TARGET_FILE:gen_VorlaneE>"
    EMPTY_LIBRARY_PATH="$<TARGET_FILE:bench_empty_library>")
  add_dependencies(bench_startup startup_child startup_minimal_child gen_VorlaneE bench_empty_library)
endif()
