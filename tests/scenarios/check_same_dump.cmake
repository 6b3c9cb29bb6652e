# Runs one scenario twice and compares the two dumps byte for byte.
file(MAKE_DIRECTORY ${WORK})
foreach(run 1 2)
  execute_process(COMMAND ${KESTREL} run ${SCENARIO} --test-scenes --dump ${WORK}/dump${run}.json
                  RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${exit_code}):\n${out}${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/dump1.json ${WORK}/dump2.json
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the two dumps differ: ${WORK}/dump1.json ${WORK}/dump2.json")
endif()
