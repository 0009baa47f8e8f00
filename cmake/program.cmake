# glimmerax_program(TARGET [WIN32] SHELL library ENTRY file SIDE target
#                   [CORE library]):
# a program made of a shell (the program's or the saver's), the file with
# its entry, and the side it stands on (glimmerax_side_windows, _sdl or
# _web), over the core (glimmerax_core, or another build of the same
# sources, such as the browser's portable one). It reads the two pictures beside it, which the
# generator writes into bin/.
include_guard(GLOBAL)

function(glimmerax_program TARGET)
  cmake_parse_arguments(PARSE_ARGV 1 PROGRAM "WIN32" "SHELL;ENTRY;SIDE;CORE" "")
  if(NOT PROGRAM_SHELL OR NOT PROGRAM_ENTRY OR NOT PROGRAM_SIDE)
    message(FATAL_ERROR "glimmerax_program(${TARGET}) needs SHELL, ENTRY and SIDE")
  endif()
  if(NOT TARGET ${PROGRAM_SIDE})
    message(FATAL_ERROR "glimmerax_program(${TARGET}): no side ${PROGRAM_SIDE} in this build")
  endif()
  if(NOT PROGRAM_CORE)
    set(PROGRAM_CORE glimmerax_core)
  endif()
  if(PROGRAM_WIN32)
    add_executable(${TARGET} WIN32 ${CMAKE_SOURCE_DIR}/${PROGRAM_ENTRY})
  else()
    add_executable(${TARGET} ${CMAKE_SOURCE_DIR}/${PROGRAM_ENTRY})
  endif()
  target_include_directories(${TARGET} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${TARGET} PRIVATE ${PROGRAM_SHELL} ${PROGRAM_CORE} ${PROGRAM_SIDE})
  add_dependencies(${TARGET} glimmerax_textures)
endfunction()
