# A career that skips a level whose scene is registered must fail. Writes the career from level
# 1's walkthrough alone (a copy of the tree with no other walkthrough), so that it skips levels
# 2 to 31, and checks that it fails at the first registered one (level 4) and names it.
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
  message(FATAL_ERROR "the career that skips level 4 ended with exit ${code}, not 1:\n${output}")
endif()
# The notice check two lines after level 4's button, and the run's first failure.
file(READ ${WORK}/career.scn text)
string(FIND "${text}" "\nclick LevelBtn4\n" at)
string(SUBSTRING "${text}" 0 ${at} head)
string(REGEX MATCHALL "\n" breaks "${head}")
list(LENGTH breaks before)
math(EXPR notice "${before} + 3")
string(REGEX MATCH "career.scn:[0-9]+: [^\n]*" first "${output}")
if(at LESS 0 OR NOT first MATCHES "^career.scn:${notice}: expected active LevelNotBuiltNotice")
  message(FATAL_ERROR "the career's first failure is not level 4's notice (line ${notice}): ${first}")
endif()
