# Run by cpack on the staged tree before each package is made: the Linux
# programs lose the .comment section (the compiler's version string, which
# the C runtime's start files bring in whatever we compile with) and any bare
# .note section, as dh_strip does, and every file and folder gets the time
# stamp SOURCE_DATE_EPOCH.
set(GLIMMERAX_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
file(GLOB_RECURSE GLIMMERAX_STAGED LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")

foreach(FILE IN LISTS GLIMMERAX_STAGED)
  if(NOT IS_DIRECTORY "${FILE}" AND NOT IS_SYMLINK "${FILE}")
    file(READ "${FILE}" GLIMMERAX_MAGIC LIMIT 4 HEX)
    if(GLIMMERAX_MAGIC STREQUAL "7f454c46")
      execute_process(COMMAND "${CPACK_GLIMMERAX_STRIP}" --remove-section=.comment --remove-section=.note "${FILE}"
        RESULT_VARIABLE GLIMMERAX_STATUS)
      if(NOT GLIMMERAX_STATUS EQUAL 0)
        message(FATAL_ERROR "could not strip ${FILE}")
      endif()
    endif()
  endif()
endforeach()

list(APPEND GLIMMERAX_STAGED "${CPACK_TEMPORARY_DIRECTORY}")
execute_process(COMMAND touch -h -d "@${GLIMMERAX_EPOCH}" ${GLIMMERAX_STAGED} RESULT_VARIABLE GLIMMERAX_STATUS)
if(NOT GLIMMERAX_STATUS EQUAL 0)
  message(FATAL_ERROR "could not set the time stamps of the staged files")
endif()
