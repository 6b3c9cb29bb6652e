# The installed menu entry and AppStream file pass their validators (skipped, by the message
# "skipped: ...", when a validator is missing: scripts/deps.sh installs desktop-file-utils and
# appstream).
#   -DPREFIX=<installed prefix> -DAPP_ID=<application id>
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
set(missing)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (${rc}):\n${out}")
  endif()
else()
  list(APPEND missing "desktop-file-validate (desktop-file-utils)")
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate (${rc}):\n${out}")
  endif()
else()
  list(APPEND missing "appstreamcli (appstream)")
endif()
if(missing)
  message("skipped: not installed: ${missing}")
endif()
