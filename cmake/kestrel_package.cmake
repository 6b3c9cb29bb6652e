# The Debian package: `cpack --config build/release/CPackConfig.cmake` (or the package.deb
# test) makes kestrel_<version>_<arch>.deb from the install rules. The shared libraries the
# program links are found by dpkg-shlibdeps; what it only opens at run time is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "Kestrel Games")
set(CPACK_PACKAGE_CONTACT "Kestrel Games <games@kestrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drive and work construction vehicles through rescue missions")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrel puts you in the cab of an excavator, a bulldozer and a dump truck with a trailer\n\
through 31 short missions of off-road and city rescue, played with the keyboard, the\n\
mouse or a game controller.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kestrel.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text needs the Noto fonts (read from /usr/share/fonts); GL is opened through libepoxy.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)

if(KESTREL_BUILD_TESTS)
  add_test(NAME package.deb
           COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DAPP_ID=${KESTREL_APP_ID}
                   -DPACKAGE_DIR=${PROJECT_BINARY_DIR}/package
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_package.cmake)
  set_tests_properties(package.deb PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
endif()
