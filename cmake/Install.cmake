# The install layout (cmake --install BUILD --prefix P) and the Debian package (scripts/package):
#   P/bin/oldtown, P/share/oldtown/ (content and generated files, screenshots), the menu entry,
#   AppStream metadata, icons and the manual page.
include(GNUInstallDirs)

# The release the metadata describes; the notes are the text packagers and software centres show.
set(OT_RELEASE_DATE "2026-12-24")
set(OT_RELEASE_NOTES "The first release: the town, its levels and plots, the weapons, charms and the store.")
# AppStream wants screenshots as web addresses: where the install tree's screenshots/ is published.
set(OT_SCREENSHOT_URL "https://oldtown.example.org/screenshots" CACHE STRING
    "Web address under which share/oldtown/screenshots/ of the install tree is published")

set(OT_SHARE ${CMAKE_INSTALL_DATADIR}/oldtown)
set(OT_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/oldtown)
# Debian keeps games in /usr/games (on every user's PATH); the content stays in <prefix>/share/oldtown.
set(OT_BINDIR ${CMAKE_INSTALL_BINDIR})
if(OT_DEBIAN_PACKAGE)
    set(OT_BINDIR games)
endif()
install(TARGETS oldtown RUNTIME DESTINATION ${OT_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${OT_SHARE})
install(DIRECTORY ${OT_GENERATED_ASSETS}/ DESTINATION ${OT_SHARE})
install(FILES ${PROJECT_SOURCE_DIR}/dist/oldtown.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64 128 256)
    install(FILES ${OT_GENERATED_ASSETS}/Textures/Icons/oldtown_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME oldtown.png)
endforeach()

# Screenshots: the menu and the street, drawn by the installed game's offscreen renderer.
set(OT_SCREENSHOTS "menu|main|60|The main menu" "street|game|120|The old man in the town's main street")
set(OT_METAINFO_SCREENSHOTS "")
set(kind "default")
foreach(shot IN LISTS OT_SCREENSHOTS)
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 3 caption)
    string(APPEND OT_METAINFO_SCREENSHOTS
           "    <screenshot type=\"${kind}\">\n      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"1280\" height=\"720\">${OT_SCREENSHOT_URL}/${name}.png</image>\n"
           "    </screenshot>\n")
    set(kind "extra")
endforeach()
set(OT_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/dist/oldtown.metainfo.xml.in ${PROJECT_BINARY_DIR}/dist/oldtown.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/oldtown.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, from the same text as --help.
set(OT_MAN_PAGE ${PROJECT_BINARY_DIR}/dist/oldtown.6)
add_custom_command(OUTPUT ${OT_MAN_PAGE}
                   COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:oldtown> -DOUT=${OT_MAN_PAGE}
                           -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                   DEPENDS oldtown ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                   COMMENT "Writing the manual page from --help")
add_custom_target(ot_man_page ALL DEPENDS ${OT_MAN_PAGE})
if(OT_DEBIAN_PACKAGE)
    # Debian ships manual pages compressed, and a package's copyright and changelog beside its docs.
    set(OT_MAN_GZ ${PROJECT_BINARY_DIR}/dist/oldtown.6.gz)
    set(OT_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/dist/changelog.gz)
    add_custom_command(OUTPUT ${OT_MAN_GZ} ${OT_CHANGELOG_GZ}
                       COMMAND gzip -9n -c ${OT_MAN_PAGE} > ${OT_MAN_GZ}
                       COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/dist/changelog > ${OT_CHANGELOG_GZ}
                       DEPENDS ${OT_MAN_PAGE} ${PROJECT_SOURCE_DIR}/dist/changelog)
    add_custom_target(ot_debian_docs ALL DEPENDS ${OT_MAN_GZ} ${OT_CHANGELOG_GZ})
    install(FILES ${OT_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${OT_CHANGELOG_GZ} ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${OT_DOCDIR})
else()
    install(FILES ${OT_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# Runs after the files above are in place; its logs and saved data go to the build tree, not the
# installing user's home.
foreach(shot IN LISTS OT_SCREENSHOTS)
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 scene)
    list(GET shot 2 frames)
    set(scratch "${PROJECT_BINARY_DIR}/install-screenshots/${name}")
    install(CODE "
set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
set(png \"\${root}/${OT_SHARE}/screenshots/${name}.png\")
file(REMOVE_RECURSE \"${scratch}\")
file(MAKE_DIRECTORY \"\${root}/${OT_SHARE}/screenshots\")
execute_process(COMMAND \${CMAKE_COMMAND} -E env XDG_STATE_HOME=${scratch}/state XDG_CONFIG_HOME=${scratch}/config
                        \"\${root}/${OT_BINDIR}/oldtown\" --headless --seed 1 --scene ${scene}
                        --frames ${frames} --data-dir ${scratch}/data --screenshot \"\${png}\"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"the ${name} screenshot could not be made (oldtown exited with \${rc})\")
endif()
message(STATUS \"Screenshot: \${png}\")
")
endforeach()

# Debian package: dependencies read from the shared libraries the binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME oldtown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Old Town developers <oldtown@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person 3D zombie-survival game")
set(CPACK_PACKAGE_DESCRIPTION "Old Town (老镇) is a single-player, third-person 3D zombie-survival game
with Chinese texts. Walk the old town's streets with the old man, pick up
weapons and charms, and survive the levels and their plots.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
