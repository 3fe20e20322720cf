# `cmake --install` lays the game out as a desktop expects it, and CPack makes a .deb of the
# same tree. The program finds its data in ../share/tumbleweld beside itself, so the
# installed tree runs from wherever it is unpacked.
set(TW_APP_ID com.quorvin.Tumbleweld)
set(TW_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/content/desktop)
set(TW_DATA_DEST ${CMAKE_INSTALL_DATADIR}/tumbleweld)
set(TW_DOC_DEST ${CMAKE_INSTALL_DATADIR}/doc/tumbleweld)

# Debian keeps games in /usr/games (on every user's PATH there); "bin" suits a prefix
# whose games folder is not on PATH.
set(TW_INSTALL_BINDIR games CACHE STRING "where the program is installed, under the prefix")
install(TARGETS tumbleweld RUNTIME DESTINATION ${TW_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/content/stages/stages.json DESTINATION ${TW_DATA_DEST}/stages)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/texts/ DESTINATION ${TW_DATA_DEST}/texts
        FILES_MATCHING PATTERN "*.json")
install(FILES ${CMAKE_SOURCE_DIR}/content/credits/credits.json DESTINATION ${TW_DATA_DEST}/credits)
install(FILES ${CMAKE_SOURCE_DIR}/content/links/links.json DESTINATION ${TW_DATA_DEST}/links)
install(FILES ${CMAKE_SOURCE_DIR}/content/privacy/privacy.html DESTINATION ${TW_DATA_DEST}/privacy)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/sounds/ DESTINATION ${TW_DATA_DEST}/sounds
        FILES_MATCHING PATTERN "*.ogg" PATTERN "clips.json")
install(FILES ${TW_FONT_FILE} DESTINATION ${TW_DATA_DEST}/fonts)
install(DIRECTORY ${TW_ART_DIR}/ DESTINATION ${TW_DATA_DEST}/art FILES_MATCHING PATTERN "*.png")

install(FILES ${TW_DESKTOP_DIR}/${TW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TW_DESKTOP_DIR}/${TW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${TW_DESKTOP_DIR}/icons/tumbleweld-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TW_APP_ID}.png)
endforeach()
install(FILES ${TW_DESKTOP_DIR}/icons/tumbleweld.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TW_APP_ID}.svg)

# The licence texts, the change log and the manual page, compressed as Debian wants them.
set(TW_GZ_DIR ${CMAKE_BINARY_DIR}/package)
foreach(doc changelog tumbleweld.6)
  add_custom_command(OUTPUT ${TW_GZ_DIR}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_GZ_DIR}
    COMMAND gzip -9nc ${TW_DESKTOP_DIR}/${doc} > ${TW_GZ_DIR}/${doc}.gz
    DEPENDS ${TW_DESKTOP_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(tw_package_docs ALL DEPENDS ${TW_GZ_DIR}/changelog.gz ${TW_GZ_DIR}/tumbleweld.6.gz)
install(FILES ${TW_DESKTOP_DIR}/copyright ${TW_GZ_DIR}/changelog.gz DESTINATION ${TW_DOC_DEST})
install(FILES ${TW_GZ_DIR}/tumbleweld.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumbleweld)
set(CPACK_PACKAGE_VENDOR Quorvin)
set(CPACK_PACKAGE_CONTACT "Quorvin <tumbleweld@quorvin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm 3-D puzzle game with a tipping cube")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tip a cube across a small grid stage, fuse it with its partner block into a
two-cube body and stand that body upright on the goal. Cutters, lifts and
spines change the way; every move can be undone. Plays with the keyboard,
the mouse, a touch screen or a game controller, in English or Japanese.")
# The runtime libraries it links, found by dpkg-shlibdeps; the GL and EGL libraries that
# libepoxy opens at run time, and a driver for them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

# The desktop entry and the AppStream data must pass their own validators.
if(TW_BUILD_TESTS)
  find_program(TW_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(TW_APPSTREAMCLI appstreamcli)
  if(TW_DESKTOP_FILE_VALIDATE AND TW_APPSTREAMCLI)
    enable_testing()
    add_test(NAME DesktopEntryIsValid
      COMMAND ${TW_DESKTOP_FILE_VALIDATE} ${TW_DESKTOP_DIR}/${TW_APP_ID}.desktop)
    add_test(NAME AppStreamMetainfoIsValid
      COMMAND ${TW_APPSTREAMCLI} validate --no-net ${TW_DESKTOP_DIR}/${TW_APP_ID}.metainfo.xml)
    set_tests_properties(DesktopEntryIsValid AppStreamMetainfoIsValid PROPERTIES LABELS services)
  else()
    message(WARNING "desktop-file-validate or appstreamcli missing (bash scripts/install-deps.sh): "
                    "the desktop entry and metainfo are not checked")
  endif()
endif()
