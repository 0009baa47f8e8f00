# The Windows installer, glimmerax-<version>-win32-setup.exe, made by CPack's
# NSIS generator (Debian: nsis, makensis) from the same install tree as the
# zip. It puts the program and its pictures in Program Files\Glimmerax, a
# Start-menu entry that starts it there, the screensaver in the system folder
# (where the screensaver list looks; on 64-bit Windows that is SysWOW64, by
# the redirection every 32-bit installer gets; it carries its own pictures),
# and an uninstaller that takes all of it away again, its Add/Remove Programs
# entry included. Both check first that Glimmerax is not running.
# The script is our own (installer/NSIS.template.in): CPack's stock one adds
# PATH options, a components page and registry keys the uninstaller leaves.
set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/installer)
set(CPACK_NSIS_PACKAGE_NAME "Glimmerax")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Glimmerax")
set(CPACK_GLIMMERAX_INSTALLER_NAME glimmerax-${PROJECT_VERSION}-win32-setup)
set(CPACK_GLIMMERAX_ICON ${GLIMMERAX_ICON_DIR}/glimmerax.ico)
set(CPACK_GLIMMERAX_PICTURES ${GLIMMERAX_ICON_DIR}/glimmerax-header.bmp ${GLIMMERAX_ICON_DIR}/glimmerax-welcome.bmp)
# The installed copy's README.txt, which installer-files.cmake puts in place
# of the zip's.
configure_file(${GLIMMERAX_PACKAGE_SOURCE}/README-installed.txt.in ${GLIMMERAX_STAGE}/README-installed.txt @ONLY
  NEWLINE_STYLE WIN32)
set(CPACK_GLIMMERAX_INSTALLED_README ${GLIMMERAX_STAGE}/README-installed.txt)

# The screensaver's own rules (program_saver.cmake) put glimmerax.scr in the
# install tree beside the program, so the zip carries it too; the installer
# moves it to the system folder.
