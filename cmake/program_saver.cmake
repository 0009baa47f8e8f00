# The screensavers, one shell in saver/ over the same core as the program:
#   Windows: glimmerax.scr (target glimmerax_scr), over the system's DLLs;
#   Linux:   glimmerax-saver, an XScreenSaver display mode, on the SDL side.
# The browser builds no saver (cmake/side_web.cmake).
if(EMSCRIPTEN)
  return()
endif()
set(GLIMMERAX_SAVER_SOURCES
  ${CMAKE_SOURCE_DIR}/saver/frame_pacer.cpp
  ${CMAKE_SOURCE_DIR}/saver/picture_rows.cpp
  ${CMAKE_SOURCE_DIR}/saver/rate_overlay.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_args.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_loop.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_main.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_options.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_parent.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_pictures.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_test_hooks.cpp
  ${CMAKE_SOURCE_DIR}/saver/saver_window.cpp
  ${CMAKE_SOURCE_DIR}/saver/settings_dialog.cpp
  ${CMAKE_SOURCE_DIR}/saver/time_line.cpp
  ${CMAKE_SOURCE_DIR}/saver/wide_text.cpp)
add_library(glimmerax_saver STATIC ${GLIMMERAX_SAVER_SOURCES})
target_link_libraries(glimmerax_saver PUBLIC glimmerax_core)

if(WIN32)
  glimmerax_program(glimmerax_scr WIN32 SHELL glimmerax_saver ENTRY saver/scr_main.cpp SIDE glimmerax_side_windows)
  # The settings are kept in the registry.
  target_link_libraries(glimmerax_scr PRIVATE advapi32)
  # The picture rows open the system's Open dialog.
  target_link_libraries(glimmerax_scr PRIVATE comdlg32)
  set_target_properties(glimmerax_scr PROPERTIES OUTPUT_NAME glimmerax SUFFIX .scr)
  # The name in the screensaver list (string 1), the icon and the version.
  enable_language(RC)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/glimmerax-scr.rc.in
    ${CMAKE_BINARY_DIR}/package-files/glimmerax-scr.rc @ONLY)
  target_sources(glimmerax_scr PRIVATE ${CMAKE_BINARY_DIR}/package-files/glimmerax-scr.rc)
  # The settings dialog's control numbers come from saver/settings_ids.h.
  target_include_directories(glimmerax_scr PRIVATE ${CMAKE_SOURCE_DIR})
  set_source_files_properties(${CMAKE_BINARY_DIR}/package-files/glimmerax-scr.rc PROPERTIES
    OBJECT_DEPENDS "${GLIMMERAX_ICON_DIR}/glimmerax.ico;${CMAKE_BINARY_DIR}/bin/chrome.bmp;${CMAKE_BINARY_DIR}/bin/background.bmp")
  # The two pictures ride inside it too (the .rc's RCDATA), for a lone
  # glimmerax.scr in the system folder or anywhere else.
  target_sources(glimmerax_scr PRIVATE ${CMAKE_SOURCE_DIR}/saver/builtin_pictures.cpp)
  target_compile_definitions(glimmerax_saver PRIVATE GLIMMERAX_SAVER_BUILTIN_PICTURES)
  add_dependencies(glimmerax_scr glimmerax_icon glimmerax_textures)
  # Beside the program in the zip: right-click, Install.
  install(TARGETS glimmerax_scr RUNTIME DESTINATION .)
else()
  # Installed in XScreenSaver's folder, the mode finds the pictures where the
  # package puts them, from its own place: /usr/libexec/xscreensaver/ to
  # /usr/share/glimmerax/. From the build tree they lie beside it.
  target_compile_definitions(glimmerax_saver PRIVATE GLIMMERAX_SAVER_PICTURES="../../share/glimmerax/")
  glimmerax_program(glimmerax-saver SHELL glimmerax_saver ENTRY saver/xscreensaver_main.cpp SIDE glimmerax_side_sdl)

  install(TARGETS glimmerax-saver RUNTIME DESTINATION libexec/xscreensaver COMPONENT deb)
  # xscreensaver-settings finds a mode's settings by the program's name.
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/glimmerax-saver.xml DESTINATION share/xscreensaver/config
    COMPONENT deb)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/glimmerax-saver.desktop DESTINATION share/applications/screensavers
    RENAME glimmerax.desktop COMPONENT deb)
endif()

# Its manual page, which the settings panel's Documentation button opens.
if(NOT WIN32)
  find_program(GLIMMERAX_SAVER_GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/package-files/glimmerax-saver.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package-files
    COMMAND ${GLIMMERAX_SAVER_GZIP} -9nc ${CMAKE_SOURCE_DIR}/cmake/package/glimmerax-saver.6
            > ${CMAKE_BINARY_DIR}/package-files/glimmerax-saver.6.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/package/glimmerax-saver.6
    COMMENT "Compressing the mode's manual page")
  add_custom_target(glimmerax_saver_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/package-files/glimmerax-saver.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/package-files/glimmerax-saver.6.gz DESTINATION share/man/man6 COMPONENT deb)
endif()
