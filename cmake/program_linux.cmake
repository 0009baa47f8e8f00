# glimmerax: the program built natively for Linux, on the SDL side
# (cmake/side_sdl.cmake): the emulated Windows over SDL2 without the
# screensaver's areas, and the system's OpenGL and GLU.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
glimmerax_program(glimmerax SHELL glimmerax_shell ENTRY shell/linux_main.cpp SIDE glimmerax_side_sdl_program)
