# Installs the game as a Linux desktop game and packages it (make package):
#   bin/kolva                                   the program
#   share/kolva/                                the data (GameFolders finds it
#                                               beside bin/), with generated/:
#                                               the clips and version the build made
#   share/applications/org.kolva.Kolva.desktop  the menu entry
#   share/metainfo/org.kolva.Kolva.metainfo.xml what software centres show
#   share/icons/hicolor/*/apps/org.kolva.Kolva.* the icon (dist/kolva.svg) at the usual sizes
#   share/man/man6/kolva.6.gz                   the man page, from --help
#   share/doc/kolva/                            changelog and copyright
# The .deb (CPack) keeps Debian's layout for games instead: /usr/games/kolva
# and /usr/share/games/kolva (cmake/DebianLayout.cmake). It depends on the
# Debian packages of the libraries the program links, as dpkg-shlibdeps finds
# them, and on the fonts it draws with.
if(NOT TARGET kolva)
  return()
endif()

set(KOLVA_APP_ID org.kolva.Kolva)
set(KOLVA_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(KOLVA_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
# Folders GameFolders looks in (share/kolva beside bin/).
set(KOLVA_INSTALL_BIN bin)
set(KOLVA_INSTALL_DATA share/kolva)

# What the desktop needs beside the program, made by the whole build (not by
# make run, which builds the program alone).
set(KOLVA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(desktop_files "")
foreach(size ${KOLVA_ICON_SIZES})
  set(png ${KOLVA_DESKTOP_DIR}/icons/${size}x${size}/${KOLVA_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KOLVA_DESKTOP_DIR}/icons/${size}x${size}
    COMMAND spritesheet icon --size ${size}x${size} --out ${png} ${KOLVA_DIST_DIR}/kolva.svg
    DEPENDS spritesheet ${KOLVA_DIST_DIR}/kolva.svg
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND desktop_files ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(man_page ${KOLVA_DESKTOP_DIR}/kolva.6.gz)
add_custom_command(
  OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -DKOLVA=$<TARGET_FILE:kolva> -DOUT=${man_page} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS kolva ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Man page kolva.6 from kolva --help"
  VERBATIM)
set(changelog ${KOLVA_DESKTOP_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${KOLVA_DIST_DIR}/changelog ${KOLVA_DESKTOP_DIR}/changelog
  COMMAND gzip -9nf ${KOLVA_DESKTOP_DIR}/changelog
  DEPENDS ${KOLVA_DIST_DIR}/changelog
  COMMENT "Changelog for the package"
  VERBATIM)
list(APPEND desktop_files ${man_page} ${changelog})
add_custom_target(kolva_desktop_files ALL DEPENDS ${desktop_files})

install(TARGETS kolva RUNTIME DESTINATION ${KOLVA_INSTALL_BIN})
# The data without the build's inputs (the audio scores: their clips are in
# generated/audio) and the notes for authors; then what the build made.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${KOLVA_INSTALL_DATA}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN README.md EXCLUDE
  REGEX "/audio/(sounds|music)$" EXCLUDE)
foreach(generated audio video text)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/${generated} DESTINATION ${KOLVA_INSTALL_DATA}/generated
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
install(FILES ${KOLVA_DIST_DIR}/${KOLVA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${KOLVA_DIST_DIR}/${KOLVA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KOLVA_DIST_DIR}/kolva.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${KOLVA_APP_ID}.svg)
install(FILES ${man_page} DESTINATION share/man/man6)
install(FILES ${changelog} ${KOLVA_DIST_DIR}/copyright DESTINATION share/doc/kolva)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kolva developers")
set(CPACK_PACKAGE_CONTACT "The Kolva developers <kolva@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless runner on a steed through five worlds")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description below the summary (CPack indents its lines).
set(CPACK_PACKAGE_DESCRIPTION "The steed Kolva runs on its own while the world scrolls past: tap or press
Space to jump, tap again in the air to jump again, and a third time to
glitch down to the ground. Fences, a pit, manticores and ravens end the run;
apples and carrots give points. After the fifth world a new loop starts,
faster. Pointer, keyboard or gamepad, in eleven languages.")
# The libraries' packages, from what the program links; the fonts are read
# from their files (FontCache), so their packages are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLayout.cmake)
include(CPack)

# The package built, checked and played from a temporary root (not in the
# sanitizer build, whose program is no program to ship).
if(KOLVA_BUILD_TESTS AND NOT KOLVA_SANITIZE)
  add_test(NAME Package.InstallsIntoATemporaryRootAndPlaysFromThere
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Package.InstallsIntoATemporaryRootAndPlaysFromThere PROPERTIES TIMEOUT 300)
endif()
