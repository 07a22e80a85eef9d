# The player's files stay where they belong: a run with --prefs-dir writes its
# settings, events and log there and nothing in the player's folders; a bot
# without --prefs-dir plays in a folder of its own, gone at exit; a plain run
# follows XDG_DATA_HOME and XDG_STATE_HOME.
#   cmake -DKOLVA=<game> -DWORK=<folder> -P PlayerFilesRun.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
set(ENV{XDG_DATA_HOME} ${WORK}/player-data)
set(ENV{XDG_STATE_HOME} ${WORK}/player-state)
set(ENV{TMPDIR} ${WORK}/tmp)

function(play)
  execute_process(COMMAND ${KOLVA} --headless --log-level error ${ARGN} RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "kolva ${ARGN} exited with ${code}: ${err}")
  endif()
endfunction()

function(expect_none_in folder what)
  file(GLOB_RECURSE found LIST_DIRECTORIES false ${folder}/*)
  if(found)
    message(FATAL_ERROR "${what} wrote to ${folder}: ${found}")
  endif()
endfunction()

# A bot too slow to clear a fence dies, so the race-over event is written.
play(--prefs-dir ${WORK}/prefs --autoplay --autoplay-delay 60 --frames 3000)
foreach(file preferences.json analytics-events.jsonl kolva.log)
  if(NOT EXISTS ${WORK}/prefs/${file})
    message(FATAL_ERROR "a run with --prefs-dir left no ${file} there")
  endif()
endforeach()
expect_none_in(${WORK}/player-data "a run with --prefs-dir")
expect_none_in(${WORK}/player-state "a run with --prefs-dir")

play(--autoplay --autoplay-delay 60 --frames 3000)
expect_none_in(${WORK}/player-data "the bot")
expect_none_in(${WORK}/player-state "the bot")
file(GLOB left ${WORK}/tmp/*)
if(left)
  message(FATAL_ERROR "the bot's folder was not removed: ${left}")
endif()

play(--frames 10)
foreach(file player-data/kolva/preferences.json player-state/kolva/kolva.log)
  if(NOT EXISTS ${WORK}/${file})
    message(FATAL_ERROR "a plain run wrote no ${file}")
  endif()
endforeach()
