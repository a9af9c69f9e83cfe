# What `cmake --install` and the Debian package put where, relative to the
# prefix, so that the installation can be moved as a whole:
#
#   bin/orbeat                                 finds its library through $ORIGIN
#   lib/orbeat/libkit.so
#   lib/orbeat/NAME/NAME.so                    each add-on in its own folder, with
#   lib/orbeat/NAME/Language, NAME/*.htm       links to its languages and help
#   lib/orbeat/add-ons/NAME.so                 links to the add-ons, loaded in name order
#   share/orbeat/NAME/Language, share/orbeat/NAME/*.htm
#   share/orbeat/demo/                         the demo songs and their lyrics
#   share/applications, share/icons/hicolor, share/man/man1, share/mime/packages
#
# Each add-on finds its languages and help beside its own file; the links keep
# them with the other data under share/ all the same.

set(ORBEAT_LIB_DIR lib/orbeat)
set(ORBEAT_DATA_DIR share/orbeat)
set(install_links ${CMAKE_BINARY_DIR}/install-links)

# A relative link made in the build tree and installed as a link.
function(install_link target name destination)
  get_filename_component(folder "${install_links}/${destination}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(CREATE_LINK "${target}" "${install_links}/${destination}/${name}" SYMBOLIC)
  install(FILES "${install_links}/${destination}/${name}" DESTINATION "${destination}")
endfunction()

if(TARGET orbeat)
  set_target_properties(orbeat PROPERTIES INSTALL_RPATH "$ORIGIN/../${ORBEAT_LIB_DIR}")
  install(TARGETS orbeat RUNTIME DESTINATION bin)
  install(FILES "${CMAKE_BINARY_DIR}/share/orbeat/demo/Orbeat Demo.wav"
    "${CMAKE_BINARY_DIR}/share/orbeat/demo/Orbeat Demo.txt"
    "${CMAKE_BINARY_DIR}/share/orbeat/demo/Orbeat Demo Sung.wav"
    "${CMAKE_BINARY_DIR}/share/orbeat/demo/Orbeat Demo Sung.txt"
    DESTINATION ${ORBEAT_DATA_DIR}/demo)
endif()
install(TARGETS kit LIBRARY DESTINATION ${ORBEAT_LIB_DIR})

# install_addon(TARGET LANGUAGE_FOLDER [HELP_FILE])
function(install_addon addon languages)
  if(NOT TARGET ${addon})
    return()
  endif()
  set_target_properties(${addon} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS ${addon} LIBRARY DESTINATION ${ORBEAT_LIB_DIR}/${addon})
  install_link("../${addon}/${addon}.so" "${addon}.so" ${ORBEAT_LIB_DIR}/add-ons)
  file(GLOB language_files ${languages}/*.llt)
  install(FILES ${language_files} DESTINATION ${ORBEAT_DATA_DIR}/${addon}/Language)
  install_link("../../../${ORBEAT_DATA_DIR}/${addon}/Language" Language ${ORBEAT_LIB_DIR}/${addon})
  foreach(help ${ARGN})
    get_filename_component(name ${help} NAME)
    install(FILES ${help} DESTINATION ${ORBEAT_DATA_DIR}/${addon})
    install_link("../../../${ORBEAT_DATA_DIR}/${addon}/${name}" ${name} ${ORBEAT_LIB_DIR}/${addon})
  endforeach()
endfunction()

install_addon(gen_VorlaneE ${CMAKE_SOURCE_DIR}/resources/Language ${CMAKE_SOURCE_DIR}/resources/VorlaneE.htm)
install_addon(gen_VorlaneD ${CMAKE_SOURCE_DIR}/displayer/resources/Language)

set(desktop ${CMAKE_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/orbeat.desktop DESTINATION share/applications)
install(FILES ${desktop}/orbeat-lyrics.xml DESTINATION share/mime/packages)
configure_file(${desktop}/orbeat.1.in ${CMAKE_BINARY_DIR}/man/orbeat.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/man/orbeat.1 DESTINATION share/man/man1)
foreach(icon orbeat vorlane-editor)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${desktop}/icons/${icon}-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${icon}.png)
  endforeach()
endforeach()

# The Debian package (./do package): everything above under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbeat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orbeat")
set(CPACK_PACKAGE_CONTACT "Orbeat maintainers <orbeat@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small music player with a lyrics timing editor")
set(CPACK_PACKAGE_DESCRIPTION "Orbeat plays WAV, FLAC, Ogg/Vorbis and MP3 songs and loads the Vorlane Editor, which stamps the playback time onto the lines of a lyrics file while the song plays, and the lyrics Displayer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ORBEAT_LIB_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${desktop}/debian/postinst ${desktop}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
