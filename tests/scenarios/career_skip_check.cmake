# A career that skips a level whose scene is registered must fail. Writes the career from level
# 1's walkthrough alone (a copy of the tree with no other walkthrough), so that it skips levels
# 2 to 31, and checks that it fails at the first registered one.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/scripts ${WORK}/tests/scenarios ${WORK}/src/scenes)
file(COPY ${SOURCE}/scripts/career.sh DESTINATION ${WORK}/scripts)
file(COPY ${SOURCE}/tests/scenarios/walkthrough_level1.scn ${SOURCE}/tests/scenarios/career_exceptions.txt
     DESTINATION ${WORK}/tests/scenarios)
file(COPY ${SOURCE}/src/scenes/scene_02_level1.cpp DESTINATION ${WORK}/src/scenes)
execute_process(COMMAND bash ${WORK}/scripts/career.sh ${WORK}/career.scn RESULT_VARIABLE code
                ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "career.sh failed (exit ${code}):\n${err}")
endif()
execute_process(COMMAND ${KESTREL} run ${WORK}/career.scn RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(output "${out}${err}")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "the career that skips every level ended with exit ${code}, not 1:\n${output}")
endif()
# The run's first failure shows a registered level the career meant to skip: either Next went
# on into it (the career waited for the menu, which the game shows only after an unbuilt
# level), or, where Next did go to the menu, its level button opened the level instead of the
# notice.
string(REGEX MATCH "career.scn:([0-9]+): [^\n]*" first "${output}")
set(line ${CMAKE_MATCH_1})
if(first MATCHES "still not scene == 1 after [0-9.]+ s; found ([0-9]+)")
  if(CMAKE_MATCH_1 LESS 3)
    message(FATAL_ERROR "the career's first failure is not at a level: ${first}\n${output}")
  endif()
  return()
endif()
if(NOT first MATCHES "expected active LevelNotBuiltNotice")
  message(FATAL_ERROR "the career's first failure is not at a level: ${first}\n${output}")
endif()
math(EXPR before "${line} - 1")
execute_process(COMMAND sed -n "${before}p" ${WORK}/career.scn OUTPUT_VARIABLE button
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT button MATCHES "^click LevelBtn[0-9]+$")
  message(FATAL_ERROR "the failed notice (line ${line}) does not follow a level button: ${button}")
endif()
