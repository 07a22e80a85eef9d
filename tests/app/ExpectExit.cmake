# Runs the program and wants exit code CODE and, when SAYS is given, that text
# on its standard error.
#   cmake -DKOLVA=<game> "-DARGS=<arguments>" -DCODE=<n> [-DSAYS=<text>] -P ExpectExit.cmake
cmake_minimum_required(VERSION 3.25)
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${KOLVA} ${args} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL CODE)
  message(FATAL_ERROR "kolva ${ARGS} exited with ${code}, wanted ${CODE}: ${err}")
endif()
if(DEFINED SAYS)
  string(FIND "${err}" "${SAYS}" at)
  if(at LESS 0)
    message(FATAL_ERROR "kolva ${ARGS} did not say '${SAYS}': ${err}")
  endif()
endif()
