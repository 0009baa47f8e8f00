# The browser build (preset web, emscripten): the same program on
# WebAssembly, on the browser side (cmake/side_web.cmake). The page, the
# program's script and module, and its pictures land together in web/.
if(NOT EMSCRIPTEN)
  return()
endif()

set(GLIMMERAX_WEB_DIR ${CMAKE_BINARY_DIR}/web)

# The engine on WebAssembly SIMD: its SSE2 kernels through emscripten's SSE2
# headers. Every program and test here links it; the portable programs
# below are for browsers without SIMD.
target_compile_options(glimmerax_core PRIVATE -msimd128 -msse2)

# The pictures are preloaded into the in-memory file system's root, the
# working directory (quoted, for a build folder whose path has spaces).
glimmerax_program(glimmerax SHELL glimmerax_shell ENTRY shell/web_main.cpp SIDE glimmerax_side_web)
set_target_properties(glimmerax PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GLIMMERAX_WEB_DIR})
target_link_options(glimmerax PRIVATE
  "SHELL:--preload-file \"${CMAKE_BINARY_DIR}/bin/chrome.bmp@/chrome.bmp\""
  "SHELL:--preload-file \"${CMAKE_BINARY_DIR}/bin/background.bmp@/background.bmp\"")
set_property(TARGET glimmerax APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_BINARY_DIR}/bin/chrome.bmp ${CMAKE_BINARY_DIR}/bin/background.bmp)

# Our own page: emscripten's generated one is not what a visitor should see.
# Its own pictures' script goes inside it, so the page stays one file.
set(GLIMMERAX_PAGE_SOURCES ${CMAKE_SOURCE_DIR}/platform/web/page/index.html ${CMAKE_SOURCE_DIR}/platform/web/page/pictures.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLIMMERAX_PAGE_SOURCES})
file(MAKE_DIRECTORY ${GLIMMERAX_WEB_DIR})
file(READ ${CMAKE_SOURCE_DIR}/platform/web/page/index.html GLIMMERAX_PAGE)
file(READ ${CMAKE_SOURCE_DIR}/platform/web/page/pictures.js GLIMMERAX_PAGE_PICTURES)
string(FIND "${GLIMMERAX_PAGE}" "<script src=\"pictures.js\"></script>" GLIMMERAX_PAGE_HOOK)
if(GLIMMERAX_PAGE_HOOK EQUAL -1)
  message(FATAL_ERROR "platform/web/page/index.html has no <script src=\"pictures.js\"></script>")
endif()
string(REPLACE "<script src=\"pictures.js\"></script>" "<script>\n${GLIMMERAX_PAGE_PICTURES}</script>" GLIMMERAX_PAGE
  "${GLIMMERAX_PAGE}")
file(WRITE ${CMAKE_BINARY_DIR}/index.html.new "${GLIMMERAX_PAGE}")
file(COPY_FILE ${CMAKE_BINARY_DIR}/index.html.new ${GLIMMERAX_WEB_DIR}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${CMAKE_BINARY_DIR}/index.html.new)
# Beside it what sharing and home screens show: the still picture while it
# loads and the preview for links (both frames of the capture tool's), the
# web app manifest, and the build's icons.
foreach(File still.jpg preview.jpg manifest.webmanifest)
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/${File} ${GLIMMERAX_WEB_DIR}/${File} COPYONLY)
endforeach()
add_custom_command(
  OUTPUT ${GLIMMERAX_WEB_DIR}/favicon.ico ${GLIMMERAX_WEB_DIR}/apple-touch-icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${GLIMMERAX_ICON_DIR}/glimmerax.ico ${GLIMMERAX_WEB_DIR}/favicon.ico
  COMMAND ${CMAKE_COMMAND} -E copy ${GLIMMERAX_ICON_DIR}/glimmerax-256.png ${GLIMMERAX_WEB_DIR}/apple-touch-icon.png
  DEPENDS ${GLIMMERAX_ICON_DIR}/glimmerax.ico ${GLIMMERAX_ICON_DIR}/glimmerax-256.png
  VERBATIM)
add_custom_target(glimmerax_page_icons ALL DEPENDS ${GLIMMERAX_WEB_DIR}/favicon.ico ${GLIMMERAX_WEB_DIR}/apple-touch-icon.png)
add_dependencies(glimmerax_page_icons glimmerax_icon)
add_dependencies(glimmerax glimmerax_page_icons)

# The same page in one file for file:// addresses: the module and the
# pictures inside the script, and the script inside the page.
set(GLIMMERAX_SINGLE_DIR ${CMAKE_BINARY_DIR}/web-single)
glimmerax_program(glimmerax_single SHELL glimmerax_shell ENTRY shell/web_main.cpp SIDE glimmerax_side_web)
set_target_properties(glimmerax_single PROPERTIES OUTPUT_NAME glimmerax SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${GLIMMERAX_SINGLE_DIR})
target_link_options(glimmerax_single PRIVATE -sSINGLE_FILE=1
  "SHELL:--embed-file \"${CMAKE_BINARY_DIR}/bin/chrome.bmp@/chrome.bmp\""
  "SHELL:--embed-file \"${CMAKE_BINARY_DIR}/bin/background.bmp@/background.bmp\"")
set_property(TARGET glimmerax_single APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_BINARY_DIR}/bin/chrome.bmp ${CMAKE_BINARY_DIR}/bin/background.bmp)
add_custom_command(
  OUTPUT ${GLIMMERAX_WEB_DIR}/glimmerax-offline.html
  COMMAND ${CMAKE_COMMAND} -DPAGE=${GLIMMERAX_WEB_DIR}/index.html
    -DSCRIPT=${GLIMMERAX_SINGLE_DIR}/glimmerax.js -DPORTABLE_SCRIPT=${GLIMMERAX_SINGLE_DIR}/portable/glimmerax.js
    -DOUTPUT=${GLIMMERAX_WEB_DIR}/glimmerax-offline.html -P ${CMAKE_SOURCE_DIR}/cmake/web_single_page.cmake
  DEPENDS glimmerax_single glimmerax_single_portable ${GLIMMERAX_WEB_DIR}/index.html ${CMAKE_SOURCE_DIR}/cmake/web_single_page.cmake
  COMMENT "Writing the one-file page, glimmerax-offline.html"
  VERBATIM)
add_custom_target(glimmerax_offline_page ALL DEPENDS ${GLIMMERAX_WEB_DIR}/glimmerax-offline.html)

# Both pages' programs once more on the portable engine, for browsers
# without WebAssembly SIMD: the same link as above, into portable/ beside
# each, with the same file names. The page picks one of the two.
add_library(glimmerax_core_portable STATIC ${GLIMMERAX_CORE_SOURCES})
target_include_directories(glimmerax_core_portable PUBLIC ${CMAKE_SOURCE_DIR})
add_library(glimmerax_shell_portable STATIC ${GLIMMERAX_SHELL_SOURCES})
target_link_libraries(glimmerax_shell_portable PUBLIC glimmerax_core_portable)
foreach(Program glimmerax glimmerax_single)
  glimmerax_program(${Program}_portable SHELL glimmerax_shell_portable CORE glimmerax_core_portable
    ENTRY shell/web_main.cpp SIDE glimmerax_side_web)
  get_target_property(Options ${Program} LINK_OPTIONS)
  get_target_property(Inputs ${Program} LINK_DEPENDS)
  get_target_property(Folder ${Program} RUNTIME_OUTPUT_DIRECTORY)
  set_target_properties(${Program}_portable PROPERTIES OUTPUT_NAME glimmerax SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${Folder}/portable LINK_OPTIONS "${Options}" LINK_DEPENDS "${Inputs}")
endforeach()

# The page hands the program its own pictures (shell/web_pictures.cpp).
foreach(Program glimmerax glimmerax_single glimmerax_portable glimmerax_single_portable)
  target_sources(${Program} PRIVATE ${CMAKE_SOURCE_DIR}/shell/web_pictures.cpp)
endforeach()
