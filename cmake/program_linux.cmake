# glimmerax: the program built natively for Linux. The Win32 calls of the
# shell and the reader come from our layer on SDL2 (platform/sdl/); OpenGL
# and GLU are the system's.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(SDL2 REQUIRED)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  if(NOT TARGET OpenGL::GLU)
    message(FATAL_ERROR "GLU not found (Debian: libglu1-mesa-dev)")
  endif()

  # The layer on its own, so its tests can link it without the program. One
  # file per area of the slice, cut as the test fake in tests/support/ is.
  add_library(glimmerax_sdl STATIC
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_files.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_messagebox.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_messages.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_process.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_saver.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_settings.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/win32_window.cpp)
  target_include_directories(glimmerax_sdl PUBLIC ${CMAKE_SOURCE_DIR})
  # The saver area asks the X server about host windows directly. Xlib is
  # found by hand: CMake's FindX11 wants pkg-config, which the run build hides.
  find_library(GLIMMERAX_X11_LIBRARY X11 REQUIRED)
  find_path(GLIMMERAX_X11_INCLUDE X11/Xlib.h REQUIRED)
  target_include_directories(glimmerax_sdl PRIVATE ${GLIMMERAX_X11_INCLUDE})
  target_link_libraries(glimmerax_sdl PUBLIC SDL2::SDL2 ${GLIMMERAX_X11_LIBRARY})

  add_executable(glimmerax ${CMAKE_SOURCE_DIR}/platform/sdl/main.cpp)
  target_link_libraries(glimmerax PRIVATE glimmerax_shell glimmerax_core glimmerax_sdl OpenGL::GLU OpenGL::GL)
  # It reads chrome.bmp and background.bmp from its working directory;
  # the generator writes them next to it in bin/.
  add_dependencies(glimmerax glimmerax_textures)
endif()
