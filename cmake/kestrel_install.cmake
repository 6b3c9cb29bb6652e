# What `cmake --install` puts where, the Debian package made from it (CPack) and the tests of
# both. Included once, at the end of the root CMakeLists.txt.
#
#   <prefix>/bin/kestrel
#   <prefix>/share/kestrel/...                  the game's data (data/ without data/desktop)
#   <prefix>/share/applications/ID.desktop      the menu entry
#   <prefix>/share/metainfo/ID.metainfo.xml     AppStream
#   <prefix>/share/icons/hicolor/{scalable,NxN}/apps/kestrel.{svg,png}
#   <prefix>/share/man/man6/kestrel.6.gz        from `kestrel --help-all` (help2man)
#
# The program finds its data from where it is installed: the path from the binary's folder to
# the data folder is compiled into src/app/install_paths.cpp.
include(GNUInstallDirs)

set(KESTREL_APP_ID example.kestrel.kestrel)
set(_desktop ${PROJECT_SOURCE_DIR}/data/desktop)
set(_gen ${PROJECT_BINARY_DIR}/desktop)

file(RELATIVE_PATH _data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/kestrel)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/app/install_paths.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/src/app
  PROPERTIES COMPILE_DEFINITIONS
             "KESTREL_VERSION=\"${PROJECT_VERSION}\";KESTREL_DATA_FROM_BIN=\"${_data_from_bin}\"")

install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrel
        PATTERN desktop EXCLUDE)
install(FILES ${_desktop}/${KESTREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${_desktop}/${KESTREL_APP_ID}.metainfo.xml ${_gen}/${KESTREL_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${_gen}/${KESTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_desktop}/kestrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The icon's PNG sizes, drawn from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(_pngs)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${_gen}/icons/${size}x${size}/kestrel.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${_desktop}/kestrel.svg
      DEPENDS ${_desktop}/kestrel.svg VERBATIM)
    list(APPEND _pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(kestrel_icons ALL DEPENDS ${_pngs})
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the SVG icon is installed")
endif()

# The man page, from the program's own --help-all and --version.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(_man ${_gen}/kestrel.6)
  add_custom_command(OUTPUT ${_man}.gz
    # A sanitizer build's leak report at exit would fail the step.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --section=6 --source=Kestrel --help-option=--help-all
            "--name=drive and work construction vehicles through rescue missions"
            --output=${_man} $<TARGET_FILE:kestrel>
    COMMAND gzip -9nf ${_man}
    DEPENDS kestrel VERBATIM)
  add_custom_target(kestrel_man ALL DEPENDS ${_man}.gz)
  install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (Debian: help2man): no man page is installed")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/kestrel_package.cmake)

if(KESTREL_BUILD_TESTS)
  # Installs into a fresh prefix and plays a scenario with the installed program.
  add_test(NAME install.prefix
           COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
                   -DWORK=${PROJECT_BINARY_DIR}/tests/install -DAPP_ID=${KESTREL_APP_ID}
                   -DSCENARIO=${PROJECT_SOURCE_DIR}/tests/install/installed_menu.scn
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
  add_test(NAME install.desktop_files
           COMMAND ${CMAKE_COMMAND} -DPREFIX=${PROJECT_BINARY_DIR}/tests/install/prefix
                   -DAPP_ID=${KESTREL_APP_ID}
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_desktop_files.cmake)
  set_tests_properties(install.prefix PROPERTIES FIXTURES_SETUP installed)
  set_tests_properties(install.desktop_files PROPERTIES FIXTURES_REQUIRED installed
                       SKIP_REGULAR_EXPRESSION "skipped: ")
endif()
