# glimmerax_host_program(OUTPUT SOURCE COMPILER FLAGS...): builds a small
# helper for the build machine itself with the host's own compiler. A cross
# build needs this for helpers that run during the build or beside the tests,
# where the target compiler's programs would need Wine. FLAGS come after the
# source, so libraries can be among them.
include_guard(GLOBAL)

function(glimmerax_host_program OUTPUT SOURCE COMPILER)
  get_filename_component(GLIMMERAX_HOST_DIR ${OUTPUT} DIRECTORY)
  get_filename_component(GLIMMERAX_HOST_NAME ${OUTPUT} NAME)
  add_custom_command(
    OUTPUT ${OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERAX_HOST_DIR}
    COMMAND ${COMPILER} -o ${OUTPUT} ${SOURCE} ${ARGN}
    DEPENDS ${SOURCE}
    COMMENT "Building ${GLIMMERAX_HOST_NAME} for the build machine"
    VERBATIM)
endfunction()
