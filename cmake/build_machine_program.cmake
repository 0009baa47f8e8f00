# glimmerax_build_machine_program(OUTPUT COMPILER SOURCES files... [DEPENDS files...] [FLAGS flags...]):
# builds a small helper for the build machine itself with the build
# machine's own compiler. A cross build needs this for helpers that run
# during the build or beside the tests, where the target compiler's
# programs would need Wine. FLAGS come after the sources, so libraries can
# be among them; DEPENDS names headers the helper includes.
include_guard(GLOBAL)

function(glimmerax_build_machine_program OUTPUT COMPILER)
  cmake_parse_arguments(PARSE_ARGV 2 BUILD_MACHINE "" "" "SOURCES;DEPENDS;FLAGS")
  get_filename_component(GLIMMERAX_BUILD_MACHINE_DIR ${OUTPUT} DIRECTORY)
  get_filename_component(GLIMMERAX_BUILD_MACHINE_NAME ${OUTPUT} NAME)
  add_custom_command(
    OUTPUT ${OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERAX_BUILD_MACHINE_DIR}
    COMMAND ${COMPILER} -o ${OUTPUT} ${BUILD_MACHINE_SOURCES} ${BUILD_MACHINE_FLAGS}
    DEPENDS ${BUILD_MACHINE_SOURCES} ${BUILD_MACHINE_DEPENDS}
    COMMENT "Building ${GLIMMERAX_BUILD_MACHINE_NAME} for the build machine"
    VERBATIM)
endfunction()
