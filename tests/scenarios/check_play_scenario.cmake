# A scenario played in a window (on a private Xvfb display, as fast as it goes) ends in the very
# state `kestrel run` ends it in, whatever the window does; with --exit-after it stops there,
# exit 0, and the screenshot is written. Skipped (77) where there is no xvfb-run.
#   -DKESTREL=... -DSCENARIO=... -DWORK=...   [-DTEST_SCENES=1] [-DEXIT_AFTER=N]
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("xvfb-run not found: skipped")
  cmake_language(EXIT 77)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
set(scenes)
if(TEST_SCENES)
  set(scenes --test-scenes)
endif()
# A small window keeps the software renderer quick; the game still sees the scenario's screen.
set(play ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${KESTREL} play --scenario ${SCENARIO}
         ${scenes} --fast --no-audio --width 320 --height 180)

if(EXIT_AFTER)
  execute_process(COMMAND ${play} --exit-after ${EXIT_AFTER}
                          --screenshot-after ${EXIT_AFTER} ${WORK}/last.png
                  RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT exit_code EQUAL 0 OR NOT out MATCHES ": stopped - [0-9]+/[0-9]+ steps.* ${EXIT_AFTER} frames")
    message(FATAL_ERROR "play --scenario --exit-after ${EXIT_AFTER} (${exit_code}):\n${out}${err}")
  endif()
  if(NOT EXISTS ${WORK}/last.png)
    message(FATAL_ERROR "no screenshot after frame ${EXIT_AFTER}:\n${out}${err}")
  endif()
  return()
endif()

execute_process(COMMAND ${play} --dump ${WORK}/window.json
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "play --scenario failed (${exit_code}):\n${out}${err}")
endif()
execute_process(COMMAND ${KESTREL} run ${SCENARIO} ${scenes} --dump ${WORK}/headless.json
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "run failed (${exit_code}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/window.json ${WORK}/headless.json
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the run in the window ended in another state than headless: compare "
                      "${WORK}/window.json with ${WORK}/headless.json")
endif()
