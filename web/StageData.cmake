# Stages the web game's file system in STAGE: SOURCE_DATA as /data (without
# the audio scores, the clip sources and the READMEs, which only the build
# reads), HOST_GENERATED/audio and OWN_GENERATED/text as /data/generated
# (where the game looks beside its data), and the
# default fonts at their Debian path. Touches
# STAGE/.stamp only when something changed, so an unchanged stage does not
# relink.
set(next ${STAGE}.next)
file(REMOVE_RECURSE ${next})
file(COPY ${SOURCE_DATA}/ DESTINATION ${next}/data
  PATTERN "*.score" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "video" EXCLUDE)
if(NOT EXISTS ${HOST_GENERATED}/audio)
  message(FATAL_ERROR "No generated audio in ${HOST_GENERATED}: build the desktop game's audio first (make web does)")
endif()
file(GLOB_RECURSE clips RELATIVE ${HOST_GENERATED}/audio ${HOST_GENERATED}/audio/*.ogg)
if(NOT clips)
  file(GLOB_RECURSE clips RELATIVE ${HOST_GENERATED}/audio ${HOST_GENERATED}/audio/*.wav)
endif()
foreach(clip ${clips})
  get_filename_component(dir ${clip} DIRECTORY)
  file(COPY ${HOST_GENERATED}/audio/${clip} DESTINATION ${next}/data/generated/audio/${dir})
endforeach()
# The fonts the game uses, where it looks for them on Debian (FontCache):
# the display font and the fallback, from the packages install-deps.sh
# installs.
foreach(font dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf
             comfortaa/Comfortaa-Regular.ttf comfortaa/Comfortaa-Bold.ttf)
  set(path /usr/share/fonts/truetype/${font})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} not found: scripts/install-deps.sh installs the game's fonts")
  endif()
  get_filename_component(dir ${font} DIRECTORY)
  file(COPY ${path} DESTINATION ${next}/usr/share/fonts/truetype/${dir})
endforeach()
if(EXISTS ${OWN_GENERATED}/text)
  file(COPY ${OWN_GENERATED}/text DESTINATION ${next}/data/generated)
endif()

# Compare with the stage in place; swap only on a change.
file(GLOB_RECURSE new_files RELATIVE ${next} ${next}/*)
file(GLOB_RECURSE old_files RELATIVE ${STAGE} ${STAGE}/*)
list(REMOVE_ITEM old_files .stamp)
list(SORT new_files)
list(SORT old_files)
set(changed FALSE)
if(NOT new_files STREQUAL old_files)
  set(changed TRUE)
else()
  foreach(f ${new_files})
    file(SHA1 ${next}/${f} a)
    file(SHA1 ${STAGE}/${f} b)
    if(NOT a STREQUAL b)
      set(changed TRUE)
      break()
    endif()
  endforeach()
endif()
if(changed OR NOT EXISTS ${STAGE}/.stamp)
  file(REMOVE_RECURSE ${STAGE})
  file(RENAME ${next} ${STAGE})
  file(TOUCH ${STAGE}/.stamp)
else()
  file(REMOVE_RECURSE ${next})
endif()
