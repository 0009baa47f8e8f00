# chrome.bmp and background.bmp, generated at build time next to the programs
# (which read them from their working directory).
set(GLIMMERAX_TEXGEN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/texgen.cpp)
# Its parts, one job each: a .cpp and its header.
set(GLIMMERAX_TEXGEN_SOURCES ${GLIMMERAX_TEXGEN_SOURCE})
set(GLIMMERAX_TEXGEN_HEADERS)
foreach(Part texgen_maths texgen_noise texgen_picture bmp_writer png_writer chrome_map backdrop app_icon)
  list(APPEND GLIMMERAX_TEXGEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${Part}.cpp)
  list(APPEND GLIMMERAX_TEXGEN_HEADERS ${CMAKE_CURRENT_LIST_DIR}/${Part}.h)
endforeach()
set(GLIMMERAX_PICTURES ${CMAKE_BINARY_DIR}/bin/chrome.bmp ${CMAKE_BINARY_DIR}/bin/background.bmp)

if(CMAKE_CROSSCOMPILING)
  # The generator runs on the build machine: compile it with the host's own
  # compiler rather than starting Wine for it. Same flags that matter for the
  # bits, so the pictures equal those of the native build.
  find_program(GLIMMERAX_HOST_CXX NAMES c++ g++ clang++)
endif()

if(CMAKE_CROSSCOMPILING AND GLIMMERAX_HOST_CXX)
  include(${CMAKE_SOURCE_DIR}/cmake/build_machine_program.cmake)
  set(GLIMMERAX_TEXGEN_HOST ${CMAKE_BINARY_DIR}/host/texgen)
  glimmerax_build_machine_program(${GLIMMERAX_TEXGEN_HOST} ${GLIMMERAX_HOST_CXX}
    SOURCES ${GLIMMERAX_TEXGEN_SOURCES}
    DEPENDS ${GLIMMERAX_TEXGEN_HEADERS}
    FLAGS -std=c++17 -O2 -ffp-contract=off -I${CMAKE_SOURCE_DIR} -lpng)
  set(GLIMMERAX_TEXGEN_COMMAND ${GLIMMERAX_TEXGEN_HOST})
  set(GLIMMERAX_TEXGEN_DEPENDS ${GLIMMERAX_TEXGEN_HOST})
else()
  find_package(PNG REQUIRED)
  add_executable(glimmerax_texgen ${GLIMMERAX_TEXGEN_SOURCES})
  target_include_directories(glimmerax_texgen PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(glimmerax_texgen PRIVATE PNG::PNG)
  # Fast even in debug builds: it runs on every fresh build.
  target_compile_options(glimmerax_texgen PRIVATE -O2)
  set_target_properties(glimmerax_texgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  if(CMAKE_CROSSCOMPILING)
    set(GLIMMERAX_TEXGEN_COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:glimmerax_texgen>)
  else()
    set(GLIMMERAX_TEXGEN_COMMAND $<TARGET_FILE:glimmerax_texgen>)
  endif()
  set(GLIMMERAX_TEXGEN_DEPENDS glimmerax_texgen)
endif()

add_custom_command(
  OUTPUT ${GLIMMERAX_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ${GLIMMERAX_TEXGEN_COMMAND} ${CMAKE_BINARY_DIR}/bin
  DEPENDS ${GLIMMERAX_TEXGEN_DEPENDS}
  COMMENT "Generating chrome.bmp and background.bmp"
  VERBATIM)
add_custom_target(glimmerax_textures ALL DEPENDS ${GLIMMERAX_PICTURES})

# The application icon, a chrome blob: the Windows program's icon resource
# and the Debian package's menu icon; beside it the installer's pictures.
set(GLIMMERAX_ICON_DIR ${CMAKE_BINARY_DIR}/icon)
set(GLIMMERAX_ICONS ${GLIMMERAX_ICON_DIR}/glimmerax.ico
  ${GLIMMERAX_ICON_DIR}/glimmerax-48.png ${GLIMMERAX_ICON_DIR}/glimmerax-256.png
  ${GLIMMERAX_ICON_DIR}/glimmerax-header.bmp ${GLIMMERAX_ICON_DIR}/glimmerax-welcome.bmp)
add_custom_command(
  OUTPUT ${GLIMMERAX_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERAX_ICON_DIR}
  COMMAND ${GLIMMERAX_TEXGEN_COMMAND} --icon ${GLIMMERAX_ICON_DIR}
  DEPENDS ${GLIMMERAX_TEXGEN_DEPENDS}
  COMMENT "Generating the application icon"
  VERBATIM)
add_custom_target(glimmerax_icon ALL DEPENDS ${GLIMMERAX_ICONS})
# Where the packaging rules find it.
set(GLIMMERAX_ICON_DIR ${GLIMMERAX_ICON_DIR} PARENT_SCOPE)
