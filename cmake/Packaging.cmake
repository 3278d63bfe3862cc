# What is installed: the two programs (with their dictionaries) and the database installer.
add_dependencies(programs VymexPeriod Rovezo InstallDatabase)
# Installing copies what is built; it does not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The Debian package (cpack in the build folder; scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vymex)
set(CPACK_PACKAGE_VENDOR Talvoran)
set(CPACK_PACKAGE_CONTACT "The Vymex developers <developers@vymex.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://vymex.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Training periodization for fitness professionals, with its table repair utility")
# The long description, under the summary, in lines of at most 80 characters as the package's
# control file wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VymexPeriod plans the training of clients from VT assessments: subjects,
training zones, a year planner filled by dragging library workouts, and
printed prescription reports. Rovezo verifies, repairs, rebuilds, re-indexes,
packs and backs up the tables they share.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A native package: the developers package their own releases, so its version is the
# program's and packaging/changelog is the changelog of both.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries found by dpkg-shlibdeps: the window system's Qt plugins, Qt's own texts
# in Portuguese (the buttons of every box), and the fonts the windows and printed pages are
# laid out for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# Everything is in the one default component; naming it makes cpack write its own manifest
# (install_manifest_Unspecified.txt), so install_manifest.txt stays that of the user's install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)

# The licence and changelog where Debian looks for them.
set(VYMEX_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vymex)
vymex_gzip(${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/changelog)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${VYMEX_INSTALL_DOCDIR})
