# What cmake/BuildVersion.cmake writes: for the project's checkout the
# version with a commit, for a folder outside any checkout (a tarball) the
# version with "+nogit"; and an unchanged version leaves its files alone.
# In: SCRIPT, SOURCE_DIR, GIT_EXECUTABLE, WORK.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tarball")

function(write_version source out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVERSION=1.2.3 -DSOURCE_DIR=${source} -DGIT_EXECUTABLE=${GIT_EXECUTABLE}
                          -DTEXT_FILE=${WORK}/buildversion.txt -DSOURCE_FILE=${WORK}/BuildVersion.cpp -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "BuildVersion.cmake failed on ${source}")
  endif()
  file(READ "${WORK}/buildversion.txt" text)
  file(READ "${WORK}/BuildVersion.cpp" code)
  if(NOT code MATCHES "return \"1\\.2\\.3\\+")
    message(FATAL_ERROR "BuildVersion.cpp does not return the version: ${code}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

write_version("${WORK}/tarball" text)
if(NOT text STREQUAL "1.2.3+nogit\n")
  message(FATAL_ERROR "outside a checkout: expected 1.2.3+nogit, got '${text}'")
endif()
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  write_version("${SOURCE_DIR}" text)
  if(NOT text MATCHES "^1\\.2\\.3\\+[0-9a-f]+(\\+dirty)?\n$")
    message(FATAL_ERROR "in the checkout: expected 1.2.3+<commit>, got '${text}'")
  endif()
endif()
write_version("${WORK}/tarball" text)
file(TIMESTAMP "${WORK}/buildversion.txt" before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
write_version("${WORK}/tarball" text)
file(TIMESTAMP "${WORK}/buildversion.txt" after "%s")
if(NOT after STREQUAL before)
  message(FATAL_ERROR "an unchanged version was written again (a build would redo what depends on it)")
endif()
message(STATUS "build version: ${text}")
