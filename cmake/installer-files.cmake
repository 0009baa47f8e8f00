# Run by cpack on the installer's staged tree before makensis: the File and
# Delete commands of the installer script, in name order (makensis's own
# File /r takes the order the file system lists, which differs between
# machines). A screensaver (*.scr) at the top goes to the system folder
# instead of the install folder, alone: it carries its own pictures, and
# another program's chrome.bmp there is none of ours. The script includes
# both lists, and a third that the uninstaller checks before it removes
# anything: every file it would delete. The README.txt is the installed
# copy's, not the zip's.
set(GLIMMERAX_INST_DIR "${CPACK_TEMPORARY_DIRECTORY}")
file(COPY_FILE "${CPACK_GLIMMERAX_INSTALLED_README}" "${GLIMMERAX_INST_DIR}/README.txt")
execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" "${GLIMMERAX_INST_DIR}/README.txt"
  RESULT_VARIABLE GLIMMERAX_STATUS)
if(NOT GLIMMERAX_STATUS EQUAL 0)
  message(FATAL_ERROR "could not set the time stamp of the installed README.txt")
endif()
# The installer's own pictures, which makensis stores with their time
# stamps: copies beside the script, stamped like everything else.
foreach(PICTURE IN LISTS CPACK_GLIMMERAX_PICTURES)
  get_filename_component(GLIMMERAX_NAME "${PICTURE}" NAME)
  file(COPY_FILE "${PICTURE}" "${CPACK_TOPLEVEL_DIRECTORY}/${GLIMMERAX_NAME}")
  execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" "${CPACK_TOPLEVEL_DIRECTORY}/${GLIMMERAX_NAME}"
    RESULT_VARIABLE GLIMMERAX_STATUS)
  if(NOT GLIMMERAX_STATUS EQUAL 0)
    message(FATAL_ERROR "could not set the time stamp of ${GLIMMERAX_NAME}")
  endif()
endforeach()
file(GLOB_RECURSE GLIMMERAX_FILES RELATIVE "${GLIMMERAX_INST_DIR}" "${GLIMMERAX_INST_DIR}/*")
file(GLOB_RECURSE GLIMMERAX_DIRS LIST_DIRECTORIES true RELATIVE "${GLIMMERAX_INST_DIR}" "${GLIMMERAX_INST_DIR}/*")
list(REMOVE_ITEM GLIMMERAX_DIRS ${GLIMMERAX_FILES})
list(SORT GLIMMERAX_FILES)
list(SORT GLIMMERAX_DIRS)

set(GLIMMERAX_INSTALL "")
set(GLIMMERAX_UNINSTALL "")
set(GLIMMERAX_REMOVABLE "")
set(GLIMMERAX_OUTDIR "")
foreach(FILE IN LISTS GLIMMERAX_FILES)
  string(REPLACE "/" "\\" WINFILE "${FILE}")
  get_filename_component(DIR "${WINFILE}" DIRECTORY)
  if(FILE MATCHES "^[^/]+\\.scr$")
    set(TARGET_DIR "$SYSDIR")
    set(TARGET_FILE "$SYSDIR\\${WINFILE}")
  elseif(DIR STREQUAL "")
    set(TARGET_DIR "$INSTDIR")
    set(TARGET_FILE "$INSTDIR\\${WINFILE}")
  else()
    set(TARGET_DIR "$INSTDIR\\${DIR}")
    set(TARGET_FILE "$INSTDIR\\${WINFILE}")
  endif()
  if(NOT TARGET_DIR STREQUAL GLIMMERAX_OUTDIR)
    string(APPEND GLIMMERAX_INSTALL "  SetOutPath \"${TARGET_DIR}\"\n")
    set(GLIMMERAX_OUTDIR "${TARGET_DIR}")
  endif()
  string(APPEND GLIMMERAX_INSTALL "  File \"\${INST_DIR}\\${WINFILE}\"\n")
  string(APPEND GLIMMERAX_UNINSTALL "  Delete \"${TARGET_FILE}\"\n")
  string(APPEND GLIMMERAX_REMOVABLE "  Push \"${TARGET_FILE}\"\n  Call un.Removable\n")
endforeach()
# Folders deepest first, each removed only when empty.
list(REVERSE GLIMMERAX_DIRS)
foreach(DIR IN LISTS GLIMMERAX_DIRS)
  string(REPLACE "/" "\\" WINDIR "${DIR}")
  string(APPEND GLIMMERAX_UNINSTALL "  RMDir \"$INSTDIR\\${WINDIR}\"\n")
endforeach()

file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/glimmerax-install.nsh" "${GLIMMERAX_INSTALL}")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/glimmerax-uninstall.nsh" "${GLIMMERAX_UNINSTALL}")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/glimmerax-removable.nsh" "${GLIMMERAX_REMOVABLE}")
