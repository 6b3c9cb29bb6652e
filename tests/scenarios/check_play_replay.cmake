# Records a short desktop session (the window on a private Xvfb display, nobody at the
# controls) and replays it headless: the replay must end in the recorded state, whatever frame
# times, clock and device the desktop had. Skipped (77) where there is no xvfb-run.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("xvfb-run not found: skipped")
  cmake_language(EXIT 77)
endif()
file(MAKE_DIRECTORY ${WORK})
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                        ${KESTREL} play --test-scenes --no-audio --exit-after 120
                        --data-dir ${WORK}/data --record ${WORK}/desktop.jsonl
                        --log-file ${WORK}/kestrel.log
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the desktop session failed (${exit_code}):\n${out}${err}")
endif()
# The game's log went to its file, the terminal had warnings and errors only.
file(READ ${WORK}/kestrel.log log_text)
if(NOT log_text MATCHES " info \\[frontend\\] ")
  message(FATAL_ERROR "the log file lacks the game's info lines:\n${log_text}")
endif()
if(err MATCHES "\\[frontend\\] [0-9]+x[0-9]+ on")
  message(FATAL_ERROR "an info line reached the terminal without --verbose:\n${err}")
endif()
execute_process(COMMAND ${KESTREL} replay ${WORK}/desktop.jsonl
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0 OR NOT out MATCHES "same final state as recorded")
  message(FATAL_ERROR "the replay did not reach the recorded state (${exit_code}):\n${out}${err}")
endif()
