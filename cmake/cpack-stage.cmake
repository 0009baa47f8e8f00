# Run by cpack on the staged tree before each package is made: the Linux
# programs lose the .comment section (the compiler's version string, which
# the C runtime's start files bring in whatever we compile with) and any bare
# .note section, as dh_strip does, the browser build's script loses the
# random id its data packager gives it, and every file and folder gets the
# time stamp SOURCE_DATE_EPOCH.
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

# emscripten's file packager writes a random package id into the page's
# script (it only keys a cache of the data in IndexedDB): the id becomes
# one made from the data's own bytes, so the same data gives the same id.
# The portable module's script, a folder down, loads the same data.
foreach(FILE IN LISTS GLIMMERAX_STAGED)
  get_filename_component(GLIMMERAX_NAME "${FILE}" NAME_WE)
  get_filename_component(GLIMMERAX_DIR "${FILE}" DIRECTORY)
  set(GLIMMERAX_DATA "${GLIMMERAX_DIR}/${GLIMMERAX_NAME}.data")
  if(NOT EXISTS "${GLIMMERAX_DATA}")
    get_filename_component(GLIMMERAX_DATA "${GLIMMERAX_DIR}/../${GLIMMERAX_NAME}.data" ABSOLUTE)
  endif()
  if(FILE MATCHES "\\.js$" AND EXISTS "${GLIMMERAX_DATA}")
    file(SHA256 "${GLIMMERAX_DATA}" GLIMMERAX_HASH)
    string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" GLIMMERAX_ID "${GLIMMERAX_HASH}")
    file(READ "${FILE}" GLIMMERAX_SCRIPT)
    string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${GLIMMERAX_ID}\"" GLIMMERAX_FIXED "${GLIMMERAX_SCRIPT}")
    if(NOT GLIMMERAX_FIXED STREQUAL GLIMMERAX_SCRIPT)
      file(WRITE "${FILE}" "${GLIMMERAX_FIXED}")
    endif()
  endif()
endforeach()

list(APPEND GLIMMERAX_STAGED "${CPACK_TEMPORARY_DIRECTORY}")
execute_process(COMMAND touch -h -d "@${GLIMMERAX_EPOCH}" ${GLIMMERAX_STAGED} RESULT_VARIABLE GLIMMERAX_STATUS)
if(NOT GLIMMERAX_STATUS EQUAL 0)
  message(FATAL_ERROR "could not set the time stamps of the staged files")
endif()
