# Packages for users, made by CPack from the install rules below:
#   Windows build: glimmerax-<version>-win32.zip and glimmerax-<version>-win32-setup.exe
#   Linux build:   glimmerax-<version>-linux-x86_64.tar.gz and glimmerax_<version>_amd64.deb
#   browser build: glimmerax-<version>-web.zip
# The version is the project's (project() in the top CMakeLists.txt).
# scripts/package.sh makes the three builds and all five packages.

set(GLIMMERAX_RELEASE_DATE "2026-12-22")
set(GLIMMERAX_RELEASE_DATE_RFC "Tue, 22 Dec 2026 00:00:00 +0000")
set(GLIMMERAX_MAINTAINER "Glimmerax developers <glimmerax@example.org>")
set(GLIMMERAX_PACKAGE_SOURCE ${CMAKE_SOURCE_DIR}/cmake/package)
set(GLIMMERAX_STAGE ${CMAKE_BINARY_DIR}/package-files)

# What the Linux program needs at run time beyond Debian's base: the
# tarball's README names these, the Debian package depends on them.
set(GLIMMERAX_RUNTIME_PACKAGES "libsdl2-2.0-0 libx11-6 libopengl0 libglu1-mesa libgl1 libglx-mesa0")
set(GLIMMERAX_DEB_RUNTIME "libgl1, libglx-mesa0 | libglx-vendor")

# The short README of both archives, with the version; Windows gets CR LF.
string(REGEX REPLACE "." "=" GLIMMERAX_README_RULE "Glimmerax ${PROJECT_VERSION}")
if(WIN32)
  set(GLIMMERAX_NEWLINES WIN32)
else()
  set(GLIMMERAX_NEWLINES UNIX)
endif()
configure_file(${GLIMMERAX_PACKAGE_SOURCE}/README.txt.in ${GLIMMERAX_STAGE}/README.txt @ONLY
  NEWLINE_STYLE ${GLIMMERAX_NEWLINES})
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${GLIMMERAX_STAGE}/LICENSE.txt COPYONLY)
# The Linux launcher, which answers --version.
configure_file(${GLIMMERAX_PACKAGE_SOURCE}/glimmerax-launcher.sh.in ${GLIMMERAX_STAGE}/glimmerax-launcher.sh @ONLY)
if(WIN32)
  file(READ ${GLIMMERAX_STAGE}/LICENSE.txt GLIMMERAX_LICENSE_TEXT)
  file(CONFIGURE OUTPUT ${GLIMMERAX_STAGE}/LICENSE.txt CONTENT "${GLIMMERAX_LICENSE_TEXT}" NEWLINE_STYLE WIN32)
endif()

set(GLIMMERAX_PICTURE_FILES ${CMAKE_BINARY_DIR}/bin/chrome.bmp ${CMAKE_BINARY_DIR}/bin/background.bmp)

if(EMSCRIPTEN)
  # The page and its files in one folder, which any static host serves; the
  # pictures travel inside glimmerax.data.
  string(REGEX REPLACE "." "=" GLIMMERAX_README_RULE_WEB " for the browser")
  configure_file(${GLIMMERAX_PACKAGE_SOURCE}/README-web.txt.in ${GLIMMERAX_STAGE}/README.txt @ONLY)
  # The zip's files, one a line; cpack-archive.cmake writes them in name order.
  set(GLIMMERAX_WEB_PACKAGE_FILES
    ${GLIMMERAX_WEB_DIR}/index.html
    ${GLIMMERAX_WEB_DIR}/still.jpg
    ${GLIMMERAX_WEB_DIR}/preview.jpg
    ${GLIMMERAX_WEB_DIR}/manifest.webmanifest
    ${GLIMMERAX_WEB_DIR}/favicon.ico
    ${GLIMMERAX_WEB_DIR}/apple-touch-icon.png
    ${GLIMMERAX_WEB_DIR}/glimmerax.js
    ${GLIMMERAX_WEB_DIR}/glimmerax.wasm
    ${GLIMMERAX_WEB_DIR}/glimmerax.data
    ${GLIMMERAX_WEB_DIR}/glimmerax-offline.html
    ${GLIMMERAX_STAGE}/README.txt
    ${GLIMMERAX_STAGE}/LICENSE.txt)
  install(FILES ${GLIMMERAX_WEB_PACKAGE_FILES} DESTINATION .)
  # The build for browsers without WebAssembly SIMD, which the page falls
  # back to; its pictures are the same glimmerax.data.
  install(FILES ${GLIMMERAX_WEB_DIR}/portable/glimmerax.js ${GLIMMERAX_WEB_DIR}/portable/glimmerax.wasm DESTINATION portable)
  set(CPACK_GENERATOR ZIP)
  # Reproducible like the others (cpack-generators.cmake).
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack-generators.cmake)
  set(CPACK_PACKAGE_FILE_NAME glimmerax-${PROJECT_VERSION}-web)
elseif(WIN32)
  # Icon and version resource, so Explorer shows them. The window class
  # still registers no icon of its own.
  enable_language(RC)
  configure_file(${GLIMMERAX_PACKAGE_SOURCE}/glimmerax.rc.in ${GLIMMERAX_STAGE}/glimmerax.rc @ONLY)
  target_sources(glimmerax PRIVATE ${GLIMMERAX_STAGE}/glimmerax.rc)
  set_source_files_properties(${GLIMMERAX_STAGE}/glimmerax.rc PROPERTIES
    OBJECT_DEPENDS ${GLIMMERAX_ICON_DIR}/glimmerax.ico)
  add_dependencies(glimmerax glimmerax_icon)

  # Everything in one folder: unzip anywhere and double-click.
  install(TARGETS glimmerax RUNTIME DESTINATION .)
  install(FILES ${GLIMMERAX_PICTURE_FILES} ${GLIMMERAX_STAGE}/README.txt ${GLIMMERAX_STAGE}/LICENSE.txt
    DESTINATION .)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack-generators.cmake)
  set(CPACK_PACKAGE_FILE_NAME glimmerax-${PROJECT_VERSION}-win32)
  include(${CMAKE_SOURCE_DIR}/cmake/installer.cmake)
else()
  # The tarball: the pictures in one folder, as on Windows, with the
  # launcher the package has, so ./glimmerax starts from any folder.
  install(PROGRAMS ${GLIMMERAX_STAGE}/glimmerax-launcher.sh DESTINATION .
    RENAME glimmerax COMPONENT tarball)
  install(TARGETS glimmerax RUNTIME DESTINATION lib/glimmerax COMPONENT tarball)
  install(FILES ${GLIMMERAX_PICTURE_FILES} ${GLIMMERAX_STAGE}/README.txt ${GLIMMERAX_STAGE}/LICENSE.txt
    DESTINATION . COMPONENT tarball)

  # The Debian package: the program off the PATH next to a launcher on it
  # that starts it where its pictures are; menu entry, icon, manual page.
  configure_file(${GLIMMERAX_PACKAGE_SOURCE}/glimmerax.6.in ${GLIMMERAX_STAGE}/glimmerax.6 @ONLY)
  configure_file(${GLIMMERAX_PACKAGE_SOURCE}/changelog.in ${GLIMMERAX_STAGE}/changelog @ONLY)
  find_program(GLIMMERAX_GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT ${GLIMMERAX_STAGE}/glimmerax.6.gz ${GLIMMERAX_STAGE}/changelog.gz
    COMMAND ${GLIMMERAX_GZIP} -9nkf ${GLIMMERAX_STAGE}/glimmerax.6 ${GLIMMERAX_STAGE}/changelog
    DEPENDS ${GLIMMERAX_STAGE}/glimmerax.6 ${GLIMMERAX_STAGE}/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)
  add_custom_target(glimmerax_package_files ALL
    DEPENDS ${GLIMMERAX_STAGE}/glimmerax.6.gz ${GLIMMERAX_STAGE}/changelog.gz)

  install(TARGETS glimmerax RUNTIME DESTINATION lib/glimmerax COMPONENT deb)
  install(PROGRAMS ${GLIMMERAX_STAGE}/glimmerax-launcher.sh DESTINATION bin
    RENAME glimmerax COMPONENT deb)
  install(FILES ${GLIMMERAX_PICTURE_FILES} DESTINATION share/glimmerax COMPONENT deb)
  install(FILES ${GLIMMERAX_PACKAGE_SOURCE}/glimmerax.desktop DESTINATION share/applications COMPONENT deb)
  install(FILES ${GLIMMERAX_ICON_DIR}/glimmerax-48.png DESTINATION share/icons/hicolor/48x48/apps
    RENAME glimmerax.png COMPONENT deb)
  install(FILES ${GLIMMERAX_ICON_DIR}/glimmerax-256.png DESTINATION share/icons/hicolor/256x256/apps
    RENAME glimmerax.png COMPONENT deb)
  install(FILES ${GLIMMERAX_STAGE}/glimmerax.6.gz DESTINATION share/man/man6 COMPONENT deb)
  install(FILES ${GLIMMERAX_PACKAGE_SOURCE}/copyright ${GLIMMERAX_STAGE}/changelog.gz
    DESTINATION share/doc/glimmerax COMPONENT deb)

  # One build, two layouts: cpack-generators.cmake picks the component and
  # the file name for each generator.
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack-generators.cmake)
  set(CPACK_GLIMMERAX_BUILD_DIR ${CMAKE_BINARY_DIR})
  set(CPACK_GLIMMERAX_TARBALL_NAME glimmerax-${PROJECT_VERSION}-linux-x86_64)

  set(CPACK_DEBIAN_PACKAGE_NAME glimmerax)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GLIMMERAX_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # dpkg-shlibdeps finds what the program links (SDL2, GLU, GLVND's
  # libOpenGL); SDL loads libGL at run time, and libGL needs a GLX vendor
  # (Mesa's, which brings the drivers). Under Wayland, with SDL's Wayland
  # driver, SDL loads EGL and draws the title bar (where the frame rate
  # shows) through the libdecor plugin; on X11 neither is needed.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${GLIMMERAX_DEB_RUNTIME}")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo, libegl1, libegl-mesa0 | libegl-vendor")
  # The summary is the description's first line, this its body.
  set(CPACK_PACKAGE_DESCRIPTION "Three blobs move on fixed paths; every frame their summed field is sampled
on a cubic lattice, marching cubes extracts the surface, and OpenGL draws it
as polished chrome over a textured backdrop. The window title shows the
frame rate and the lattice resolution.")
endif()

set(CPACK_GLIMMERAX_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_GLIMMERAX_RELEASE_DATE ${GLIMMERAX_RELEASE_DATE})
set(CPACK_GLIMMERAX_STRIP ${CMAKE_STRIP})
set(CPACK_PACKAGE_NAME glimmerax)
set(CPACK_PACKAGE_VENDOR "The Glimmerax developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time demo of chrome blobs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_ARCHIVE_THREADS 1)
include(CPack)
