# The web build's libraries (emcmake, KOLVA_WEB_PREFIX): SDL2, SDL2_image,
# SDL2_ttf, FreeType, libpng, zlib and Box2D built for WebAssembly from
# Debian's source packages by scripts/web/build-web-libs.sh; fmt, spdlog,
# nlohmann-json and CLI11 header-only from the same prefix; stb_vorbis from
# Debian's libstb-dev, whose header carries its code.
if(NOT KOLVA_WEB_PREFIX OR NOT EXISTS "${KOLVA_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The web build needs -DKOLVA_WEB_PREFIX=<the prefix scripts/web/build-web-libs.sh prints>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${KOLVA_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${KOLVA_WEB_PREFIX}")
set(ZLIB_ROOT "${KOLVA_WEB_PREFIX}")
set(ZLIB_LIBRARY "${KOLVA_WEB_PREFIX}/lib/libz.a")
set(ZLIB_INCLUDE_DIR "${KOLVA_WEB_PREFIX}/include")
set(PNG_LIBRARY "${KOLVA_WEB_PREFIX}/lib/libpng16.a")
set(PNG_PNG_INCLUDE_DIR "${KOLVA_WEB_PREFIX}/include")
set(FREETYPE_LIBRARY "${KOLVA_WEB_PREFIX}/lib/libfreetype.a")
set(FREETYPE_INCLUDE_DIRS "${KOLVA_WEB_PREFIX}/include/freetype2")

find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
# Named outright: emscripten's own sysroot has an SDL2 package that would
# fetch its port from the network.
foreach(pkg SDL2 SDL2_image SDL2_ttf box2d)
  set(${pkg}_DIR "${KOLVA_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d 2.4 REQUIRED CONFIG)
# The static builds' targets under the names the desktop's packages use.
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Exceptions as WebAssembly's own (the command line, the data readers and
# the templates throw and catch), in every file of the game.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's libc++ has only <experimental/coroutine>, which its clang
# calls deprecated (platform/routine/Coroutine.hpp picks it there).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine hands over to the next one with a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The page runs the game on the browser's main thread: no threads.
add_library(Threads::Threads INTERFACE IMPORTED)

# As /usr/include is for the desktop build, the prefix's headers are every
# file's (a library that includes fmt through another's header finds it).
include_directories(SYSTEM "${KOLVA_WEB_PREFIX}/include")
add_compile_definitions(FMT_HEADER_ONLY=1)

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KOLVA_WEB_PREFIX}/include"
  INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY=1;SPDLOG_FMT_EXTERNAL=1;SPDLOG_NO_THREAD_ID=1"
  INTERFACE_LINK_LIBRARIES fmt::fmt)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KOLVA_WEB_PREFIX}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KOLVA_WEB_PREFIX}/include")

# stb_vorbis: a copy of the one header, so no host include folder reaches the
# web compiler.
set(KOLVA_STB_VORBIS_HEADER /usr/include/stb/stb_vorbis.h)
if(NOT EXISTS ${KOLVA_STB_VORBIS_HEADER})
  message(FATAL_ERROR "stb_vorbis.h not found: scripts/install-deps.sh installs libstb-dev")
endif()
configure_file(${KOLVA_STB_VORBIS_HEADER} ${CMAKE_BINARY_DIR}/web-include/stb/stb_vorbis.h COPYONLY)
set(KOLVA_STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web-include)
