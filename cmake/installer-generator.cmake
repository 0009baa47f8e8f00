# Read by cpack for the NSIS generator (from cpack-generators.cmake): the
# installer's name, and its file lists written before makensis runs.
set(CPACK_PACKAGE_FILE_NAME "${CPACK_GLIMMERAX_INSTALLER_NAME}")
list(APPEND CPACK_PRE_BUILD_SCRIPTS "${CPACK_GLIMMERAX_SOURCE_DIR}/cmake/installer-files.cmake")
# The installer holds the files themselves, not the zip's top folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
