# The Debian package: `cpack -G DEB` in the build folder makes kavro_<version>-<release>_<arch>.deb
# from every install() rule of the project, installed below /usr.

set(KAVRO_MAINTAINER "The Kavro developers <kavro@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package, as a name and an e-mail address")
set(KAVRO_DEBIAN_RELEASE 1 CACHE STRING "Debian revision of the package")

# What Debian asks of every package beside the program: its copyright and its changelog, compressed
# the reproducible way. Only the package takes them; `cmake --install` leaves them out.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    COPYONLY)
set(KAVRO_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${KAVRO_DEBIAN_CHANGELOG}
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    VERBATIM)
add_custom_target(kavro_debian_changelog ALL DEPENDS ${KAVRO_DEBIAN_CHANGELOG})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${KAVRO_DEBIAN_CHANGELOG}
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
# lintian's tags that are known not to apply, each with the reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kavro
    COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavro)
set(CPACK_PACKAGE_VENDOR "The Kavro developers")
set(CPACK_PACKAGE_CONTACT "${KAVRO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/kavro/kavro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of the MP3 tracks on your CDs and folders")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kavro keeps one line per MP3 track (CD ID, play time, size, artist, album,
track and the path of the file on its CD), shows the catalogue in four orders
and builds a numbered compilation measured against a 74-minute audio CD by
dragging tracks from the catalogue. Tracks play in the built-in player; when a
track's CD is not in a drive, Kavro asks for it by its ID.")
# Everything installed goes below /usr, with DESTDIR pointing into the package, so that files
# written at install time (the menu entry) name /usr and not the staging folder.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KAVRO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Depends are read from the staged binaries by dpkg-shlibdeps (packaging/shlibdeps.cmake); the
# program's own libraries sit in its private folder, where dpkg-shlibdeps would not look.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip.cmake
    ${CMAKE_CURRENT_LIST_DIR}/shlibdeps.cmake)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${KAVRO_INSTALL_DIR})
# libout123 finds its sound outputs (pulse, alsa, ...) in mpg123's modules. Qt's Wayland
# platform lets the window run natively on a Wayland desktop rather than through Xwayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS mpg123)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
