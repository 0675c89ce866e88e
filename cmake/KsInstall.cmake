# What `cmake --install` puts where, and the Debian package CPack makes of it.
#
#   bin/kitchen-shift                      the program (games/ in the Debian package)
#   share/kitchen-shift/content/           the game's content, found relative to the program
#   share/applications/ID.desktop          the menu entry
#   share/icons/hicolor/NxN/apps/ID.png    the icon, drawn at build time from one SVG
#   share/icons/hicolor/scalable/apps/ID.svg
#   share/metainfo/ID.metainfo.xml         the software centres' description
#   share/man/man6/kitchen-shift.6.gz      the manual page
#   share/doc/kitchen-shift/               README and copyright
include(GNUInstallDirs)

set(KS_APP_ID "invalid.example.KitchenShift" CACHE STRING
    "Reverse-DNS id of the desktop entry, the icon and the metainfo")
set(KS_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder of the program under the prefix (the Debian package uses games)")
set(KS_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(KS_DIST_DIR ${PROJECT_SOURCE_DIR}/dist/linux)
set(KS_DIST_OUT ${PROJECT_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${KS_DIST_OUT}/icons)

# The icon's sizes come from the one drawing, through SDL2_image's SVG reader.
add_executable(ks-render-icon ${PROJECT_SOURCE_DIR}/tools/icon/render_icon.cpp)
target_link_libraries(ks-render-icon PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE ks_options)
set(KS_ICON_PNGS)
foreach(size IN LISTS KS_ICON_SIZES)
  list(APPEND KS_ICON_PNGS ${KS_DIST_OUT}/icons/${size}x${size}.png)
endforeach()
add_custom_command(OUTPUT ${KS_ICON_PNGS}
                   COMMAND ks-render-icon ${PROJECT_SOURCE_DIR}/content/art/app-icon.svg ${KS_DIST_OUT}/icons
                           ${KS_ICON_SIZES}
                   DEPENDS ks-render-icon ${PROJECT_SOURCE_DIR}/content/art/app-icon.svg
                   COMMENT "Drawing the application icon in ${KS_ICON_SIZES} pixels")

# The texts that carry the id, the version or the program's path.
set(KS_EXEC kitchen-shift)
configure_file(${KS_DIST_DIR}/kitchen-shift.desktop.in ${KS_DIST_OUT}/${KS_APP_ID}.desktop @ONLY)
configure_file(${KS_DIST_DIR}/metainfo.xml.in ${KS_DIST_OUT}/${KS_APP_ID}.metainfo.xml @ONLY)
configure_file(${KS_DIST_DIR}/kitchen-shift.6.in ${KS_DIST_OUT}/kitchen-shift.6 @ONLY)
# Debian wants manual pages compressed, and reproducibly (no name or time in the header).
add_custom_command(OUTPUT ${KS_DIST_OUT}/kitchen-shift.6.gz
                   COMMAND gzip -9nf -k ${KS_DIST_OUT}/kitchen-shift.6
                   DEPENDS ${KS_DIST_OUT}/kitchen-shift.6 ${KS_DIST_DIR}/kitchen-shift.6.in)
add_custom_target(ks_desktop_files ALL DEPENDS ${KS_ICON_PNGS} ${KS_DIST_OUT}/kitchen-shift.6.gz)

install(TARGETS kitchen-shift RUNTIME DESTINATION ${KS_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content DESTINATION ${CMAKE_INSTALL_DATADIR}/kitchen-shift)
install(FILES ${KS_DIST_OUT}/${KS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KS_DIST_OUT}/${KS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS KS_ICON_SIZES)
  install(FILES ${KS_DIST_OUT}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KS_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/content/art/app-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KS_APP_ID}.svg)
install(FILES ${KS_DIST_OUT}/kitchen-shift.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${KS_DIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitchen-shift)
# The package's changelog, as Debian keeps a native package's: gzip -9n, so the same sources
# make the same bytes.
add_custom_command(OUTPUT ${KS_DIST_OUT}/changelog.gz
                   COMMAND gzip -9nc ${KS_DIST_DIR}/changelog > ${KS_DIST_OUT}/changelog.gz
                   DEPENDS ${KS_DIST_DIR}/changelog
                   COMMENT "Compressing the changelog")
add_custom_target(ks_changelog ALL DEPENDS ${KS_DIST_OUT}/changelog.gz)
install(FILES ${KS_DIST_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitchen-shift)

# `cpack -G DEB` (or `make deb`): a package for /usr whose dependencies are the Debian packages
# of the shared libraries the program links (dpkg-shlibdeps) and the fonts it draws with.
set(CPACK_PACKAGE_NAME kitchen-shift)
set(CPACK_PACKAGE_VENDOR "The Kitchen Shift developers")
set(CPACK_PACKAGE_CONTACT "The Kitchen Shift developers <support@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restaurant time-management game")
# Debian wraps the long description at 80 columns (each line gets a leading blank).
set(CPACK_PACKAGE_DESCRIPTION
    "Run restaurant kitchens one busy shift at a time: cook, plate and serve before\nthe customers' patience runs out, then upgrade the kitchens on a map of four\nrestaurants. Plays with the mouse, the keyboard or a game controller.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
# The music needs a General MIDI sound font, the links and the feedback mail xdg-open: without
# them the game plays on (silent music, the address shown to copy), so they are recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.invalid/kitchen-shift")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")
include(CPack)
