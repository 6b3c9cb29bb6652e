# Records a scripted run, replays the record and checks that the replay ends in the recorded
# state (kestrel replay compares the final state's hash itself) with the same dump.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KESTREL} run ${SCENARIO} --test-scenes --record ${WORK}/session.jsonl
                        --dump ${WORK}/run.json
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the run failed (${exit_code}):\n${out}${err}")
endif()
execute_process(COMMAND ${KESTREL} replay ${WORK}/session.jsonl --dump ${WORK}/replay.json
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0 OR NOT out MATCHES "same final state as recorded")
  message(FATAL_ERROR "the replay did not reach the recorded state (${exit_code}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/run.json ${WORK}/replay.json
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the dumps of the run and the replay differ: ${WORK}/run.json ${WORK}/replay.json")
endif()
