# glimmerax_host_program(OUTPUT COMPILER SOURCES files... [DEPENDS files...] [FLAGS flags...]):
# builds a small helper for the build machine itself with the host's own
# compiler. A cross build needs this for helpers that run during the build
# or beside the tests, where the target compiler's programs would need Wine.
# FLAGS come after the sources, so libraries can be among them; DEPENDS
# names headers the helper includes.
include_guard(GLOBAL)

function(glimmerax_host_program OUTPUT COMPILER)
  cmake_parse_arguments(PARSE_ARGV 2 HOST "" "" "SOURCES;DEPENDS;FLAGS")
  get_filename_component(GLIMMERAX_HOST_DIR ${OUTPUT} DIRECTORY)
  get_filename_component(GLIMMERAX_HOST_NAME ${OUTPUT} NAME)
  add_custom_command(
    OUTPUT ${OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERAX_HOST_DIR}
    COMMAND ${COMPILER} -o ${OUTPUT} ${HOST_SOURCES} ${HOST_FLAGS}
    DEPENDS ${HOST_SOURCES} ${HOST_DEPENDS}
    COMMENT "Building ${GLIMMERAX_HOST_NAME} for the build machine"
    VERBATIM)
endfunction()
