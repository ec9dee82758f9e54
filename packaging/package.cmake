# `make package`: the Debian packages tavren (runtime) and tavren-dev
# (development), installing into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavren)
set(CPACK_PACKAGE_VENDOR "Tavren")
set(CPACK_PACKAGE_CONTACT "Tavren developers <tavren@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Programs without their debug information (the static libraries keep theirs).
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME tavren)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION science)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "sun, twilight, daylight-saving, sign and Moon data files for a device reader\n\
The desktop window tavren and the command line tavren-cli compute sun,\n\
twilight, daylight-saving, sun-sign and Moon rise/set data for one observing\n\
place and write them as the compact data file ZAstro1.txt.")
# The libraries' own dependencies from the binaries (Qt, date-tz, the C++
# runtime); the rest are read at run time and so invisible to dpkg-shlibdeps:
# the tz database and Qt's platform plugins, without which no window opens.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "tzdata, qt6-qpa-plugins")
# Qt's own texts in Catalan and Spanish (the message box's button, a box's menu).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "qt6-translations-l10n")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME tavren-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "calendar, astronomy, data file and reader libraries of Tavren\n\
Static libraries with their headers, a CMake package (find_package(Tavren))\n\
and pkg-config files (tavren; tavren-reader for C): day numbers, calendar\n\
rules, Easter, Roman-style dates, orbital elements, positions of the Sun,\n\
Moon and planets, rise, set and twilight times, the precise method's sky and\n\
events (on ERFA) and the data file's writers (C++20), and the device reader\n\
of the data file (C99).")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libstdc++-12-dev | libstdc++-dev, liberfa-dev, pkg-config")

include(CPack)
