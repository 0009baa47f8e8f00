# Run by cpack after each package is made: CPack's archive writer takes the
# files in the order the file system lists them and records the builder's
# user and group, so the zip and the tarball are written again from the same
# staged tree, in name order, owned by root (0:0), with SOURCE_DATE_EPOCH as
# every time stamp. Debian packages are already made that way by CPack.
set(GLIMMERAX_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
get_filename_component(GLIMMERAX_TOP "${CPACK_TEMPORARY_DIRECTORY}" NAME)
get_filename_component(GLIMMERAX_PARENT "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)

function(glimmerax_run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${GLIMMERAX_PARENT}" RESULT_VARIABLE STATUS)
  if(NOT STATUS EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

foreach(PACKAGE IN LISTS CPACK_PACKAGE_FILES)
  if(PACKAGE MATCHES "\\.tar\\.gz$")
    glimmerax_run(tar --create --file "${PACKAGE}.tar" --format=gnu --sort=name
      --owner=0 --group=0 --numeric-owner --mtime=@${GLIMMERAX_EPOCH} --mode=u+rwX,go+rX,go-w
      "${GLIMMERAX_TOP}")
    file(REMOVE "${PACKAGE}")
    glimmerax_run(gzip -9n "${PACKAGE}.tar")
    file(RENAME "${PACKAGE}.tar.gz" "${PACKAGE}")
  elseif(PACKAGE MATCHES "\\.zip$")
    # Files only (folders would carry the umask); no extra fields, so no
    # owner; the DOS times in UTC.
    find_program(GLIMMERAX_ZIP zip)
    if(NOT GLIMMERAX_ZIP)
      message(FATAL_ERROR "zip not found (Debian: zip; scripts/install-deps.sh --package)")
    endif()
    file(GLOB_RECURSE GLIMMERAX_FILES RELATIVE "${GLIMMERAX_PARENT}" "${CPACK_TEMPORARY_DIRECTORY}/*")
    list(SORT GLIMMERAX_FILES)
    file(REMOVE "${PACKAGE}")
    set(ENV{TZ} UTC0)
    glimmerax_run("${GLIMMERAX_ZIP}" -X -9 -q "${PACKAGE}" ${GLIMMERAX_FILES})
  endif()
endforeach()
