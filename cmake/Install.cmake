# Installing the desktop game (`cmake --install`, and the .deb that
# tools/package makes with CPack): the binary in bin/, its data in share/tazu
# (found from the binary's own path, so the tree may be put anywhere), the menu
# entry, icons, AppStream metadata and the manual page.
include(GNUInstallDirs)

set(TAZU_MAINTAINER "Tazu developers <tazu@example.org>" CACHE STRING "The package's maintainer, name <address>")
# games/, as Debian keeps games (/usr/games, /usr/local/games); the data is
# ../share/tazu from there either way.
set(TAZU_INSTALL_BINDIR games CACHE STRING "Where the game's binary is installed, under the prefix")

install(TARGETS tazu RUNTIME DESTINATION ${TAZU_INSTALL_BINDIR})
# The whole tree, whatever folders it grows: the game reads only what it names.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tazu)

# The icon in the hicolor sizes, drawn from the hero's sprite by the game's renderer.
add_executable(tazu_make_icons ${PROJECT_SOURCE_DIR}/tools/art/make_icons.cpp)
target_link_libraries(tazu_make_icons PRIVATE tazu_render)
set(TAZU_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files "")
foreach(s ${TAZU_ICON_SIZES})
  list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/${s}x${s}/apps/tazu.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tazu_make_icons ${PROJECT_SOURCE_DIR}/assets/sprites ${CMAKE_BINARY_DIR}/icons
  DEPENDS tazu_make_icons ${PROJECT_SOURCE_DIR}/assets/sprites/hero.txt ${PROJECT_SOURCE_DIR}/assets/sprites/equipment.txt
  COMMENT "Drawing the icons" VERBATIM)
add_custom_target(tazu_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(dist ${PROJECT_SOURCE_DIR}/dist)
install(FILES ${dist}/linux/com.tazu.game.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/linux/com.tazu.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian keeps them (no name
# or time in the gzip header, so the same sources give the same bytes).
find_program(TAZU_GZIP gzip REQUIRED)
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%aD
                OUTPUT_VARIABLE TAZU_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT TAZU_CHANGELOG_DATE)
  string(TIMESTAMP TAZU_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${dist}/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/tazu.6.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${TAZU_GZIP} -9nc ${dist}/linux/tazu.6 > ${CMAKE_BINARY_DIR}/doc/tazu.6.gz
  COMMAND ${TAZU_GZIP} -9nc ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${dist}/linux/tazu.6 ${CMAKE_BINARY_DIR}/doc/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(tazu_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/tazu.6.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/tazu.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${dist}/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A script the installed game can play headless, to check an installation:
#   tazu prefs set dataPrivacy si --data-dir D && tazu --headless --data-dir D --script .../level1_finish.tzs
install(FILES ${PROJECT_SOURCE_DIR}/scripts/level1_finish.tzs DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tazu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAZU_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "Tazu developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel-art side-scrolling action platformer")
# The long description (CPack puts the summary above it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Run, jump, cling to walls and fight through the worlds of Tazu: collect
coins, open chests, level the hero's skills up and defeat the bosses.
Plays with the keyboard, a gamepad or the mouse on the touch buttons.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
include(CPack)
