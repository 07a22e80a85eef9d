# Writes what the build says it is: the project's version and the commit it
# was built from ("0.2.0+f5dcb5a", "+dirty" when tracked files have changes,
# "+nogit" when the sources are not a git checkout, a tarball). Run at every
# build by the target kolva_buildversion (cmake -P), not at configure time,
# so a new commit shows without re-running cmake. A file is written only when
# its content changes, so an unchanged version rebuilds nothing.
#
# In: VERSION, SOURCE_DIR, GIT_EXECUTABLE (may be empty), TEXT_FILE (the
# "buildversion" text resource), SOURCE_FILE (a C++ file defining
# kolva::BuildVersion()).

set(suffix "+nogit")
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                  OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND commit MATCHES "^[0-9a-f]+$")
    set(suffix "+${commit}")
    # Untracked files are left out: a build folder or an editor's backup
    # inside the tree changes nothing that was built.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND NOT changes STREQUAL "")
      string(APPEND suffix "+dirty")
    endif()
  endif()
endif()
set(version "${VERSION}${suffix}")

function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

write_if_changed("${TEXT_FILE}" "${version}\n")
write_if_changed("${SOURCE_FILE}" "// Written by cmake/BuildVersion.cmake at build time.
#include \"app/BuildVersion.hpp\"

namespace kolva {

const char* BuildVersion() {
  return \"${version}\";
}

}  // namespace kolva
")
