# Builds the Debian package with CPack and checks what it holds and what it depends on: the
# program, its data and desktop files under /usr, and the runtime libraries the program links
# (found by dpkg-shlibdeps) among its dependencies. Skipped ("skipped: ...") without dpkg-deb.
#   -DBUILD=<build dir> -DPACKAGE_DIR=<where the .deb goes> -DAPP_ID=<application id>
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message("skipped: dpkg-deb or dpkg-shlibdeps not installed")
  return()
endif()
file(REMOVE_RECURSE ${PACKAGE_DIR})
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${PACKAGE_DIR}
                WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs ${PACKAGE_DIR}/kestrel_*.deb)
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack (${rc}) made ${count} packages:\n${out}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${debs} RESULT_VARIABLE rc OUTPUT_VARIABLE contents)
foreach(f ./usr/bin/kestrel ./usr/share/kestrel/links.json
          ./usr/share/applications/${APP_ID}.desktop ./usr/share/metainfo/${APP_ID}.metainfo.xml
          ./usr/share/icons/hicolor/scalable/apps/kestrel.svg
          ./usr/share/icons/hicolor/64x64/apps/kestrel.png ./usr/share/man/man6/kestrel.6.gz)
  string(FIND "${contents}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${f}:\n${contents}")
  endif()
endforeach()
if(contents MATCHES " \\./usr/local/| \\./home/| \\./work/")
  message(FATAL_ERROR "the package holds files outside /usr:\n${contents}")
endif()

execute_process(COMMAND ${DPKG_DEB} -I ${debs} RESULT_VARIABLE rc OUTPUT_VARIABLE info)
string(REGEX MATCH "\n Depends: [^\n]*" depends "${info}")
foreach(dep libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet libsqlite3-0 libepoxy0 libfreetype6
            libharfbuzz0b "libstdc\\+\\+6" libc6 fonts-noto-core fonts-noto-cjk libgl1)
  if(NOT depends MATCHES "[ ,]${dep}")
    message(FATAL_ERROR "the package does not depend on ${dep}:\n${info}")
  endif()
endforeach()
if(NOT info MATCHES "\n Package: kestrel\n" OR NOT info MATCHES "\n Section: games\n")
  message(FATAL_ERROR "unexpected package header:\n${info}")
endif()
message(STATUS "${debs}\n${depends}")
