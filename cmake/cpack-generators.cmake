# Read by cpack for each generator: the tarball takes the flat folder, the
# Debian package the /usr layout; the Windows installer is named -setup; the
# zips (Windows and browser) take what the build installs.
# Every package is made reproducible (cpack-reproducible.cmake).
include("${CPACK_GLIMMERAX_SOURCE_DIR}/cmake/cpack-reproducible.cmake")
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_GLIMMERAX_BUILD_DIR};Glimmerax;tarball;/")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_GLIMMERAX_TARBALL_NAME}")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_GLIMMERAX_BUILD_DIR};Glimmerax;deb;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  include("${CPACK_GLIMMERAX_SOURCE_DIR}/cmake/installer-generator.cmake")
endif()
