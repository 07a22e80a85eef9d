# Writes the game's man page from its own --help and --version, compressed as
# Debian wants it (gzip -9n: no name, no time in the header).
#   cmake -DKOLVA=<game> -DOUT=<kolva.6.gz> -P ManPage.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(page ${OUT} NAME_WLE)
get_filename_component(dir ${OUT} DIRECTORY)
set(text ${dir}/${page})
execute_process(COMMAND help2man --no-info --section=6 --name=an\ endless\ runner --output=${text} ${KOLVA}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man could not write the man page from ${KOLVA} --help")
endif()
execute_process(COMMAND gzip -9nf ${text} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${text}")
endif()
