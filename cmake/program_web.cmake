# The browser build (preset web, emscripten): the same program on
# WebAssembly, its Win32 calls from our slice on html5.h (platform/web/) and
# its OpenGL 1.1 and GLU from our layer on WebGL there. The page, the
# program's script and module, and its pictures land together in web/.
if(NOT EMSCRIPTEN)
  return()
endif()

set(GLIMMERAX_WEB_DIR ${CMAKE_BINARY_DIR}/web)

# The lattice arrays are sized for the largest grid and live in static
# memory: more than emscripten's first 16 MiB. Every program and test here.
add_link_options(-sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1)

# The engine on WebAssembly SIMD: its SSE2 kernels through emscripten's SSE2
# headers. Every program and test here links it; the portable programs
# below are for browsers without SIMD.
target_compile_options(glimmerax_core PRIVATE -msimd128 -msse2)

# The GL layer's fixed-function half is portable, and its tests run it natively.
add_library(glimmerax_web STATIC
  ${CMAKE_SOURCE_DIR}/platform/web/gl_layer.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/gl_webgl.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/win32_files.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/win32_messagebox.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/win32_messages.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/win32_process.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/win32_saver.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/win32_window.cpp)
target_include_directories(glimmerax_web PUBLIC ${CMAKE_SOURCE_DIR})

# Debian's emscripten runs its optimizer on node with the packaged modules.
if(EXISTS /usr/share/nodejs)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

add_executable(glimmerax ${CMAKE_SOURCE_DIR}/platform/web/main.cpp)
target_link_libraries(glimmerax PRIVATE glimmerax_shell glimmerax_core glimmerax_web)
set_target_properties(glimmerax PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GLIMMERAX_WEB_DIR})
# ASYNCIFY lets the frame loop stay a loop: a frame yields to the browser
# in SwapBuffers, a message box waits for its OK. The pictures are
# preloaded into the in-memory file system's root, the working directory
# (quoted, for a build folder whose path has spaces).
target_link_options(glimmerax PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--preload-file \"${CMAKE_BINARY_DIR}/bin/chrome.bmp@/chrome.bmp\""
  "SHELL:--preload-file \"${CMAKE_BINARY_DIR}/bin/background.bmp@/background.bmp\"")
set_property(TARGET glimmerax APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_BINARY_DIR}/bin/chrome.bmp ${CMAKE_BINARY_DIR}/bin/background.bmp)
add_dependencies(glimmerax glimmerax_textures)

# Our own page: emscripten's generated one is not what a visitor should see.
configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/index.html ${GLIMMERAX_WEB_DIR}/index.html COPYONLY)

# The same page in one file for file:// addresses: the module and the
# pictures inside the script, and the script inside the page.
set(GLIMMERAX_SINGLE_DIR ${CMAKE_BINARY_DIR}/web-single)
add_executable(glimmerax_single ${CMAKE_SOURCE_DIR}/platform/web/main.cpp)
target_link_libraries(glimmerax_single PRIVATE glimmerax_shell glimmerax_core glimmerax_web)
set_target_properties(glimmerax_single PROPERTIES OUTPUT_NAME glimmerax SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${GLIMMERAX_SINGLE_DIR})
target_link_options(glimmerax_single PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS -sSINGLE_FILE=1
  "SHELL:--embed-file \"${CMAKE_BINARY_DIR}/bin/chrome.bmp@/chrome.bmp\""
  "SHELL:--embed-file \"${CMAKE_BINARY_DIR}/bin/background.bmp@/background.bmp\"")
set_property(TARGET glimmerax_single APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_BINARY_DIR}/bin/chrome.bmp ${CMAKE_BINARY_DIR}/bin/background.bmp)
add_dependencies(glimmerax_single glimmerax_textures)
add_custom_command(
  OUTPUT ${GLIMMERAX_WEB_DIR}/glimmerax-offline.html
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/platform/web/page/index.html
    -DSCRIPT=${GLIMMERAX_SINGLE_DIR}/glimmerax.js -DPORTABLE_SCRIPT=${GLIMMERAX_SINGLE_DIR}/portable/glimmerax.js
    -DOUTPUT=${GLIMMERAX_WEB_DIR}/glimmerax-offline.html -P ${CMAKE_SOURCE_DIR}/cmake/web_single_page.cmake
  DEPENDS glimmerax_single glimmerax_single_portable ${CMAKE_SOURCE_DIR}/platform/web/page/index.html ${CMAKE_SOURCE_DIR}/cmake/web_single_page.cmake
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
  add_executable(${Program}_portable ${CMAKE_SOURCE_DIR}/platform/web/main.cpp)
  target_link_libraries(${Program}_portable PRIVATE glimmerax_shell_portable glimmerax_web)
  get_target_property(Options ${Program} LINK_OPTIONS)
  get_target_property(Inputs ${Program} LINK_DEPENDS)
  get_target_property(Folder ${Program} RUNTIME_OUTPUT_DIRECTORY)
  set_target_properties(${Program}_portable PROPERTIES OUTPUT_NAME glimmerax SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${Folder}/portable LINK_OPTIONS "${Options}" LINK_DEPENDS "${Inputs}")
  add_dependencies(${Program}_portable glimmerax_textures)
endforeach()
