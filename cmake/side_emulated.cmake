# The emulated Windows (platform/emulated/): the Win32 calls of
# platform/win32.h, written once for every side that is not Windows. A side
# links the areas it has a host for: every side has window, messages,
# messagebox, files and process; saver only the sides that build a saver.
#   glimmerax_emulated_sources(VARIABLE AREA...)
include_guard(GLOBAL)

function(glimmerax_emulated_sources VARIABLE)
  set(SOURCES "")
  foreach(AREA ${ARGN})
    list(APPEND SOURCES ${CMAKE_SOURCE_DIR}/platform/emulated/win32_${AREA}.cpp)
  endforeach()
  set(${VARIABLE} ${SOURCES} PARENT_SCOPE)
endfunction()
