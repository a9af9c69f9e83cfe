# add_resources(TARGET MANIFEST): packs the resources listed in MANIFEST into the
# ".kit_resources" section of TARGET's file after it is linked, where BResources
# finds them. MANIFEST has one resource per line, "TYPE ID NAME FILE" (TYPE four
# characters, ID a decimal integer, NAME a word or "-" for none, FILE relative to
# the manifest's folder); "#" starts a comment line. The target is packed again
# whenever the manifest or a listed file changes.
function(add_resources target manifest)
  get_filename_component(manifest "${manifest}" ABSOLUTE)
  get_filename_component(base "${manifest}" DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manifest}")

  file(STRINGS "${manifest}" lines)
  set(inputs "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${manifest}: expected TYPE ID NAME FILE in \"${line}\"")
    endif()
    list(GET fields 3 file)
    if(IS_ABSOLUTE "${file}")
      list(APPEND inputs "${file}")
    else()
      list(APPEND inputs "${base}/${file}")
    endif()
  endforeach()

  set(pack "${CMAKE_CURRENT_BINARY_DIR}/${target}.resources")
  add_custom_command(OUTPUT "${pack}"
    COMMAND kit_respack "${manifest}" "${pack}"
    DEPENDS kit_respack "${manifest}" ${inputs}
    COMMENT "Packing the resources of ${target}"
    VERBATIM)
  add_custom_target(${target}_resources DEPENDS "${pack}")
  add_dependencies(${target} ${target}_resources)
  # A changed pack relinks the target, which runs the step below again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${pack}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_OBJCOPY}" --add-section ".kit_resources=${pack}"
      --set-section-flags ".kit_resources=noload,readonly" "$<TARGET_FILE:${target}>"
    VERBATIM)
endfunction()

# add_language_files(TARGET FOLDER): copies the ".llt" files of FOLDER into a
# folder "Language" beside TARGET's file whenever they change, where the add-on
# finds its language files.
function(add_language_files target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.llt)
  set(copies "")
  foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/Language/${name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_languages DEPENDS ${copies})
  add_dependencies(${target} ${target}_languages)
endfunction()
