# Read by cpack before each generator (from cpack-generators.cmake): two
# package runs of one commit give the same bytes, whoever runs them, where,
# and under which umask or time zone. Time stamps are the commit's
# (SOURCE_DATE_EPOCH, which CPack's writers honour), or the release date when
# there is no git; cpack-stage.cmake evens out the staged tree, and
# cpack-archive.cmake writes the zip and the tarball again in name order with
# root as owner, which CPack's own archive writer does not do.

# Days since 1970-01-01 of a proleptic Gregorian date.
function(glimmerax_days_from_civil DATE OUT)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${DATE}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "not a date: '${DATE}'")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR mp "${m} + 9")
  else()
    math(EXPR mp "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  set(${OUT} ${days} PARENT_SCOPE)
endfunction()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(GLIMMERAX_EPOCH "")
  find_program(GLIMMERAX_GIT git)
  if(GLIMMERAX_GIT AND EXISTS "${CPACK_GLIMMERAX_SOURCE_DIR}/.git")
    execute_process(COMMAND ${GLIMMERAX_GIT} -C "${CPACK_GLIMMERAX_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE GLIMMERAX_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT GLIMMERAX_EPOCH MATCHES "^[0-9]+$")
    glimmerax_days_from_civil("${CPACK_GLIMMERAX_RELEASE_DATE}" GLIMMERAX_DAYS)
    math(EXPR GLIMMERAX_EPOCH "${GLIMMERAX_DAYS} * 86400")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${GLIMMERAX_EPOCH}")
endif()

set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_GLIMMERAX_SOURCE_DIR}/cmake/cpack-stage.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CPACK_GLIMMERAX_SOURCE_DIR}/cmake/cpack-archive.cmake")
