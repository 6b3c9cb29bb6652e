# `kestrel play` and its window settings file ($XDG_CONFIG_HOME/kestrel/window.json), on a
# private Xvfb display: a first run writes the defaults; a size in the file is the window's
# size (the screenshot's); a file that is not JSON is left as it is. Skipped ("skipped: ...")
# where there is no xvfb-run.
#   -DKESTREL=... -DWORK=...
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run not found")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(settings ${WORK}/config/kestrel/window.json)

function(play shot)
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                          ${KESTREL} play --test-scenes --no-audio --data-dir ${WORK}/data
                          --exit-after 3 --screenshot-after 2 ${shot}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kestrel play failed (${rc}):\n${out}${err}")
  endif()
  set(log "${out}${err}" PARENT_SCOPE)
endfunction()

# The first run writes the file with the defaults.
play(${WORK}/first.png)
if(NOT EXISTS ${settings})
  message(FATAL_ERROR "no settings file after the first run:\n${log}")
endif()
file(READ ${settings} text)
if(NOT text MATCHES "\"width\": 1280" OR NOT text MATCHES "\"fullscreen\": false")
  message(FATAL_ERROR "unexpected first settings:\n${text}")
endif()

# A size from the file: the screenshot (the window's drawable) has it; the file stays.
file(WRITE ${settings} "{\"width\": 640, \"height\": 360, \"volume\": 0.5}\n")
play(${WORK}/small.png)
file(READ ${WORK}/small.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000028000000168")
  message(FATAL_ERROR "the window is not 640 x 360 (IHDR ${size}):\n${log}")
endif()
file(READ ${settings} text)
if(NOT text STREQUAL "{\"width\": 640, \"height\": 360, \"volume\": 0.5}\n")
  message(FATAL_ERROR "an unchanged window rewrote the settings:\n${text}")
endif()

# Not JSON: a warning, the defaults, and the file as the player left it.
file(WRITE ${settings} "width = 800\n")
play(${WORK}/broken.png)
file(READ ${settings} text)
if(NOT text STREQUAL "width = 800\n")
  message(FATAL_ERROR "a broken settings file was written over:\n${text}")
endif()
if(NOT log MATCHES "\\[settings\\] .*window.json: is not a JSON object")
  message(FATAL_ERROR "no warning about the broken settings file:\n${log}")
endif()
