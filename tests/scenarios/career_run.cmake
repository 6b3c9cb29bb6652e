# The career test: writes the career scenario from the walkthroughs as they are now
# (scripts/career.sh) and plays it headless.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND bash ${SCRIPT} ${WORK}/career.scn RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "scripts/career.sh failed (exit ${code}):\n${err}")
endif()
if(err)
  message(WARNING "${err}")
endif()
execute_process(COMMAND ${KESTREL} run ${WORK}/career.scn RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the career failed (exit ${code}); the scenario is ${WORK}/career.scn")
endif()
