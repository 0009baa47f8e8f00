# The emulated Windows (platform/emulated/): the Win32 calls of
# platform/win32.h, written once for every side that is not Windows. Every
# side links the areas of GLIMMERAX_EMULATED_AREAS (a new area whose calls
# need no host goes there, once); a side adds the areas only it hosts:
# saver, for the sides that build a saver.
#   glimmerax_emulated_sources(VARIABLE ${GLIMMERAX_EMULATED_AREAS} [AREA...])
include_guard(GLOBAL)

set(GLIMMERAX_EMULATED_AREAS window messages messagebox files process)

function(glimmerax_emulated_sources VARIABLE)
  set(SOURCES "")
  foreach(AREA ${ARGN})
    list(APPEND SOURCES ${CMAKE_SOURCE_DIR}/platform/emulated/win32_${AREA}.cpp)
  endforeach()
  set(${VARIABLE} ${SOURCES} PARENT_SCOPE)
endfunction()
