# Run by CPack on the staged install, before it builds the .deb: Debian keeps
# a game's program in /usr/games and its data in /usr/share/games/<name>
# (policy 11.11), where cmake --install uses bin/ and share/kolva/. The
# program finds its data beside it either way (GameFolders).
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT EXISTS ${usr}/bin/kolva)
  message(FATAL_ERROR "no staged usr/bin/kolva in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY ${usr}/games ${usr}/share/games)
file(RENAME ${usr}/bin/kolva ${usr}/games/kolva)
file(REMOVE_RECURSE ${usr}/bin)  # empty now
file(RENAME ${usr}/share/kolva ${usr}/share/games/kolva)
