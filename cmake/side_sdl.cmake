# The SDL side (platform/sdl/), for the Linux programs: the emulated Windows
# over the SDL host, and the system's libraries the programs need with it.
#   glimmerax_sdl_program       the areas every program needs, on SDL2 alone
#   glimmerax_sdl               those and the screensaver's (saver, settings),
#                               which ask the X server through Xlib (the
#                               layer's tests link it without system OpenGL)
#   glimmerax_side_sdl_program  what the Linux program links: its areas,
#                               OpenGL and GLU
#   glimmerax_side_sdl          what the screensaver links: every area,
#                               OpenGL and GLU
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/side_emulated.cmake)
find_package(SDL2 REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
if(NOT TARGET OpenGL::GLU)
  message(FATAL_ERROR "GLU not found (Debian: libglu1-mesa-dev)")
endif()

# One host file per area of the emulated Windows it stands under.
glimmerax_emulated_sources(GLIMMERAX_SDL_PROGRAM_EMULATED ${GLIMMERAX_EMULATED_AREAS})
add_library(glimmerax_sdl_program STATIC ${GLIMMERAX_SDL_PROGRAM_EMULATED}
  ${CMAKE_SOURCE_DIR}/platform/sdl/host_messagebox.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl/host_messages.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl/host_process.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl/host_window.cpp)
target_include_directories(glimmerax_sdl_program PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(glimmerax_sdl_program PUBLIC SDL2::SDL2)

glimmerax_emulated_sources(GLIMMERAX_SDL_SAVER_EMULATED saver settings)
add_library(glimmerax_sdl STATIC ${GLIMMERAX_SDL_SAVER_EMULATED}
  ${CMAKE_SOURCE_DIR}/platform/sdl/host_saver.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl/host_settings.cpp)
# Xlib is found by hand: CMake's FindX11 wants pkg-config, which the run
# build hides.
find_library(GLIMMERAX_X11_LIBRARY X11 REQUIRED)
find_path(GLIMMERAX_X11_INCLUDE X11/Xlib.h REQUIRED)
target_include_directories(glimmerax_sdl PRIVATE ${GLIMMERAX_X11_INCLUDE})
target_link_libraries(glimmerax_sdl PUBLIC glimmerax_sdl_program ${GLIMMERAX_X11_LIBRARY})

add_library(glimmerax_side_sdl_program INTERFACE)
target_link_libraries(glimmerax_side_sdl_program INTERFACE glimmerax_sdl_program OpenGL::GLU OpenGL::GL)
add_library(glimmerax_side_sdl INTERFACE)
target_link_libraries(glimmerax_side_sdl INTERFACE glimmerax_sdl OpenGL::GLU OpenGL::GL)
