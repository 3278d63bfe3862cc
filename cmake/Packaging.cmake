# What is installed: the two programs (with their dictionaries) and the database installer.
# "programs" builds just these, without the tests.
add_custom_target(programs)
add_dependencies(programs VymexPeriod Rovezo InstallDatabase)
# Installing copies what is built; it does not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The Debian package (cpack in the build folder; scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vymex)
set(CPACK_PACKAGE_VENDOR Talvoran)
set(CPACK_PACKAGE_CONTACT "Vymex developers <vymex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Training periodization for fitness professionals, with its table repair utility")
set(CPACK_PACKAGE_DESCRIPTION "VymexPeriod plans the training of clients from VT assessments: \
subjects, training zones, a year planner filled by dragging library workouts, and printed \
prescription reports. Rovezo verifies, repairs, rebuilds, re-indexes, packs and backs up the \
tables they share.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries found by dpkg-shlibdeps: the window system's Qt plugins, Qt's own texts
# in Portuguese (the buttons of every box), and the fonts the windows and printed pages are
# laid out for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
