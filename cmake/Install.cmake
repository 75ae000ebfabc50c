# Install rules and the Debian package.
#   cmake --install build/release --prefix /usr/local     installs the game
#   make package                                           builds build/release/tonk_*.deb
include(GNUInstallDirs)

# Reverse-DNS id of the desktop entry, the metainfo and the icons.
set(TONK_APP_ID "org.tonkgame.tonk")
# The project's web page, named by the package and the metainfo (with the README's screenshot
# under it). Empty by default: a build names no host it has not been told of.
set(TONK_HOMEPAGE "" CACHE STRING "Project homepage named in the package and the metainfo (empty: none)")
set(TONK_METAINFO_WEB "")
if(TONK_HOMEPAGE)
  string(CONCAT TONK_METAINFO_WEB
    "  <url type=\"homepage\">${TONK_HOMEPAGE}</url>\n"
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>A three-seat table in play</caption>\n"
    "      <image>${TONK_HOMEPAGE}/docs/screenshot.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()

set(pkgdir ${CMAKE_SOURCE_DIR}/packaging)
set(gendir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${pkgdir}/tonk.desktop.in ${gendir}/${TONK_APP_ID}.desktop @ONLY)
configure_file(${pkgdir}/metainfo.xml.in ${gendir}/${TONK_APP_ID}.metainfo.xml @ONLY)

# Debian wants man pages compressed, reproducibly (-n: no name or time stamp).
add_custom_command(OUTPUT ${gendir}/tonk.6.gz
  COMMAND gzip -9nc ${pkgdir}/tonk.6 > ${gendir}/tonk.6.gz
  DEPENDS ${pkgdir}/tonk.6 VERBATIM)

# The icons come from the game's own art code, at the hicolor theme's sizes.
add_executable(tonk_icons ${pkgdir}/make_icons.cpp)
target_link_libraries(tonk_icons PRIVATE tonk_platform_base tonk_core)
set(TONK_ICON_SIZES 48 64 128 256 512)
set(icon_files "")
foreach(size ${TONK_ICON_SIZES})
  list(APPEND icon_files ${gendir}/icons/${size}/${TONK_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tonk_icons ${gendir}/icons ${TONK_APP_ID} ${TONK_ICON_SIZES}
  DEPENDS tonk_icons VERBATIM)
add_custom_target(tonk_install_files ALL DEPENDS ${gendir}/tonk.6.gz ${icon_files})

install(TARGETS tonk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window module: app/WindowModule looks for it in ../<libdir>/tonk beside the installed binary.
install(TARGETS tonk_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tonk)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tonk)
install(FILES ${gendir}/${TONK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gendir}/${TONK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${gendir}/tonk.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${TONK_ICON_SIZES})
  install(FILES ${gendir}/icons/${size}/${TONK_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${pkgdir}/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TONK_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tonk developers <tonk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card game Tonk against computer opponents")
set(CPACK_PACKAGE_DESCRIPTION "Tonk is a fast rummy-like card game. Sit at a table of two or three seats against robots, lay spreads, hit, knock or tonk to take the pot. Levels, quests, a daily prize wheel and a Hi-Lo side game around the tables. Everything is stored locally.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(TONK_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TONK_HOMEPAGE})
endif()
# The shared libraries we link (SDL2, SDL_ttf, SDL_mixer, SQLite, libcurl, libpng, fmt, spdlog...)
# are found by dpkg-shlibdeps in the executable and the window module; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened by the first HTTP request rather than linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4")
include(CPack)
