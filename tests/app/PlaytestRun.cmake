# Runs the game as a play-tester would and checks what it wrote.
#   cmake -DKOLVA=<game> -DWORK=<folder> -DMODE=<mode> [-DINPUT=<script> -DFRAMES=<n>] -P PlaytestRun.cmake
# MODE replay: plays INPUT for FRAMES steps while recording, replays the
#              recording, and wants the two reports to be the same.
# MODE seeds:  two seeds must give two different hashes.
# MODE shots:  --shot at two steps must write two different pictures.
# MODE stop:   SIGTERM stops a long run, which still writes its report.
# MODE autoplay: the bot plays FRAMES steps while recording (ARGS: what it
#              plays; PLAYER: the bot's own options, such as --player novice);
#              the recording replays without it to the same report, and the
#              bot has pressed.
# MODE death: a bot too slow to clear a fence (ARGS) plays FRAMES steps;
#              the report lists its ended runs, each with what killed it.
# MODE watch:  today's run of a fixed date (INPUT taps its button) is
#              stored as the day's best; that file given to --input plays the
#              run again straight from its start, and it comes out as played.
# MODE difficulty: a short difficulty report (ARGS: what it plays) has the
#              bot's table and the people's.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_STATE_HOME} ${WORK}/state)
set(ENV{XDG_DATA_HOME} ${WORK}/data)

# Runs the game headless with fresh settings in ${WORK}/<name>; fails on a
# non-zero exit.
function(play name)
  execute_process(COMMAND ${KOLVA} --headless --prefs-dir ${WORK}/${name}-prefs --log-level error ${ARGN}
                  RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "kolva ${ARGN} exited with ${code}: ${err}")
  endif()
endfunction()

function(hash_of report out)
  file(READ ${report} text)
  string(JSON value GET "${text}" hash)
  set(${out} ${value} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "replay")
  play(played --frames ${FRAMES} --input ${INPUT} --record ${WORK}/recorded.txt --report ${WORK}/played.json)
  play(replayed --frames ${FRAMES} --input ${WORK}/recorded.txt --report ${WORK}/replayed.json)
  file(READ ${WORK}/played.json played)
  file(READ ${WORK}/replayed.json replayed)
  if(NOT played STREQUAL replayed)
    file(READ ${WORK}/recorded.txt recording)
    message(FATAL_ERROR "the replay's report differs\nplayed: ${played}\nreplayed: ${replayed}\nrecording:\n${recording}")
  endif()
elseif(MODE STREQUAL "seeds")
  play(one --frames 60 --seed 1 --report ${WORK}/one.json)
  play(two --frames 60 --seed 2 --report ${WORK}/two.json)
  hash_of(${WORK}/one.json one)
  hash_of(${WORK}/two.json two)
  if(one STREQUAL two)
    message(FATAL_ERROR "seeds 1 and 2 both hash to ${one}")
  endif()
elseif(MODE STREQUAL "shots")
  play(shots --frames 120 --shot 100:${WORK}/late.png --shot 10:${WORK}/early.png)
  foreach(shot early late)
    if(NOT EXISTS ${WORK}/${shot}.png)
      message(FATAL_ERROR "no ${shot}.png")
    endif()
  endforeach()
  file(SHA256 ${WORK}/early.png early)
  file(SHA256 ${WORK}/late.png late)
  if(early STREQUAL late)
    message(FATAL_ERROR "the pictures of steps 10 and 100 are the same")
  endif()
elseif(MODE STREQUAL "stop")
  # Far more steps than run before the signal, which comes late enough that
  # a slow or loaded machine has long installed its handler. --foreground:
  # without it timeout signals the child and then its whole process group,
  # so the program would see a second TERM, which kills it at once.
  execute_process(COMMAND timeout --foreground --preserve-status -s TERM 4 ${KOLVA} --headless --frames 2000000000
                          --prefs-dir ${WORK}/stop-prefs --log-level error --report ${WORK}/stopped.json
                  RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "a stopped run exited with ${code}: ${err}")
  endif()
  file(READ ${WORK}/stopped.json text)
  string(JSON steps GET "${text}" steps)
  if(steps GREATER_EQUAL 2000000000)
    message(FATAL_ERROR "the run was not stopped (${steps} steps)")
  endif()
elseif(MODE STREQUAL "autoplay")
  separate_arguments(args UNIX_COMMAND "${ARGS}")
  separate_arguments(player UNIX_COMMAND "${PLAYER}")
  play(played --frames ${FRAMES} --autoplay ${args} ${player} --record ${WORK}/recorded.txt
       --report ${WORK}/played.json)
  play(replayed --frames ${FRAMES} ${args} --input ${WORK}/recorded.txt --report ${WORK}/replayed.json)
  file(READ ${WORK}/played.json played)
  file(READ ${WORK}/replayed.json replayed)
  if(NOT played STREQUAL replayed)
    message(FATAL_ERROR "the replay of the bot's run differs\nplayed: ${played}\nreplayed: ${replayed}")
  endif()
  file(STRINGS ${WORK}/recorded.txt presses REGEX "key Space$")
  list(LENGTH presses count)
  if(count LESS 5)
    message(FATAL_ERROR "the bot pressed Space ${count} times in ${FRAMES} steps")
  endif()
elseif(MODE STREQUAL "death")
  separate_arguments(args UNIX_COMMAND "${ARGS}")
  play(slow --frames ${FRAMES} --autoplay ${args} --report ${WORK}/slow.json)
  file(READ ${WORK}/slow.json text)
  string(JSON count LENGTH "${text}" runs)
  if(count LESS 1)
    message(FATAL_ERROR "no ended run in the report:\n${text}")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON killer GET "${text}" runs ${i} killedBy)
    string(JSON level GET "${text}" runs ${i} level)
    if(NOT killer MATCHES "^(Fence|FenceDouble|FenceTall|FenceTallDouble|Pit|Manticore|Raven)$" OR level LESS 1)
      message(FATAL_ERROR "run ${i} ended in level ${level} killed by '${killer}':\n${text}")
    endif()
  endforeach()
elseif(MODE STREQUAL "watch")
  play(daily --frames ${FRAMES} --date 2025-06-01 --input ${INPUT})
  set(best ${WORK}/daily-prefs/dailybest.txt)
  if(NOT EXISTS ${best})
    message(FATAL_ERROR "today's run left no best run in ${best}")
  endif()
  execute_process(COMMAND ${KOLVA} --headless --prefs-dir ${WORK}/watch-prefs --log-level info --input ${best}
                          --frames ${FRAMES}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "The watched run came out as it was played" at)
  if(NOT code EQUAL 0 OR at LESS 0)
    file(READ ${best} text)
    message(FATAL_ERROR "the stored best run did not play again as recorded (exit ${code}):\n${out}${err}\n${text}")
  endif()
elseif(MODE STREQUAL "difficulty")
  separate_arguments(args UNIX_COMMAND "${ARGS}")
  play(report --difficulty-report ${WORK}/difficulty.md ${args})
  file(READ ${WORK}/difficulty.md text)
  foreach(heading "## The bot, reacting at once" "## A Novice player" "## An Expert player" "Median run:" "| all |")
    string(FIND "${text}" "${heading}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the difficulty report has no '${heading}':\n${text}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
