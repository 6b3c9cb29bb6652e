# Installs the build into a fresh prefix, then plays a scenario with the installed program from
# a folder outside the checkout and checks that it reads its data from the prefix.
#   -DBUILD=<build dir> -DWORK=<scratch dir> -DAPP_ID=<application id> -DSCENARIO=<file>
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/run)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

foreach(f bin/kestrel share/kestrel/links.json share/kestrel/models/truck_0.glb share/applications/${APP_ID}.desktop
          share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/scalable/apps/kestrel.svg
          share/icons/hicolor/48x48/apps/kestrel.png share/icons/hicolor/256x256/apps/kestrel.png
          share/man/man6/kestrel.6.gz)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/kestrel/desktop)
  message(FATAL_ERROR "the desktop files went into the game's data folder")
endif()

set(kestrel ${prefix}/bin/kestrel)
get_filename_component(scenario_name ${SCENARIO} NAME)
file(COPY ${SCENARIO} DESTINATION ${WORK}/run)
execute_process(COMMAND ${kestrel} run ${scenario_name} WORKING_DIRECTORY ${WORK}/run
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program failed the scenario (${rc}):\n${out}")
endif()

execute_process(COMMAND ${kestrel} paths WORKING_DIRECTORY ${WORK}/run
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "game data: ${prefix}/share/kestrel\n")
  message(FATAL_ERROR "the installed program does not read its data from the prefix:\n${out}")
endif()

execute_process(COMMAND ${kestrel} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^kestrel [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "kestrel --version printed: ${out}")
endif()
