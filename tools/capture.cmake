# glimmerax_capture: the program's renderer offscreen on Mesa at a fixed time
# step, for the README's preview, videos and single frames. The offscreen
# context it draws into is shared with the render tests.
if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(OSMESA QUIET IMPORTED_TARGET osmesa)
  pkg_check_modules(GLU QUIET IMPORTED_TARGET glu)
endif()
if(NOT OSMESA_FOUND OR NOT GLU_FOUND)
  message(STATUS "OSMesa not found (Debian: libosmesa6-dev): the capture tool is not built")
  return()
endif()

add_library(glimmerax_offscreen_context STATIC
  ${CMAKE_CURRENT_LIST_DIR}/offscreen.cpp ${CMAKE_CURRENT_LIST_DIR}/png_writer.cpp)
target_include_directories(glimmerax_offscreen_context PUBLIC ${CMAKE_SOURCE_DIR})
find_package(PNG REQUIRED)
target_link_libraries(glimmerax_offscreen_context PUBLIC PkgConfig::OSMESA PkgConfig::GLU PNG::PNG)

# The pictures are read the program's way, through the emulated Windows'
# files and process heap; a box the tool cannot show is a line on stderr.
include(${CMAKE_SOURCE_DIR}/cmake/side_emulated.cmake)
glimmerax_emulated_sources(GLIMMERAX_CAPTURE_EMULATED files process)
add_executable(glimmerax_capture ${CMAKE_CURRENT_LIST_DIR}/capture.cpp ${CMAKE_CURRENT_LIST_DIR}/capture_win32.cpp
  ${GLIMMERAX_CAPTURE_EMULATED})
target_link_libraries(glimmerax_capture PRIVATE glimmerax_core glimmerax_offscreen_context)
target_compile_definitions(glimmerax_capture PRIVATE GLIMMERAX_PICTURE_DIR="${CMAKE_BINARY_DIR}/bin")
set_target_properties(glimmerax_capture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_dependencies(glimmerax_capture glimmerax_textures)
