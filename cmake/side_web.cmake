# The browser side (platform/web/), for the page: the emulated Windows over
# the browser's host on html5.h, the GL 1.1 and GLU layer on WebGL, and the
# link options every page program needs.
#   glimmerax_web       the layer on its own
#   glimmerax_side_web  what a program links: the layer and its link options
# A page has no idle screen to fill, so the browser builds no saver: this
# side has no host for the saver area and links none of it.
if(NOT EMSCRIPTEN)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/side_emulated.cmake)

# The lattice arrays are sized for the largest grid and live in static
# memory: more than emscripten's first 16 MiB. Every program and test here.
add_link_options(-sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1)

# Debian's emscripten runs its optimizer on node with the packaged modules.
if(EXISTS /usr/share/nodejs)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

glimmerax_emulated_sources(GLIMMERAX_WEB_EMULATED ${GLIMMERAX_EMULATED_AREAS})
# The GL layer's fixed-function half is portable, and its tests run it natively.
add_library(glimmerax_web STATIC ${GLIMMERAX_WEB_EMULATED}
  ${CMAKE_SOURCE_DIR}/platform/web/gl_layer.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/gl_webgl.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/host_messagebox.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/host_messages.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/host_process.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/host_window.cpp)
target_include_directories(glimmerax_web PUBLIC ${CMAKE_SOURCE_DIR})

# ASYNCIFY lets the frame loop stay a loop: a frame yields to the browser
# in SwapBuffers, a message box waits for its OK. The host speaks to the
# page's document, so only a browser runs these programs.
add_library(glimmerax_side_web INTERFACE)
target_link_libraries(glimmerax_side_web INTERFACE glimmerax_web)
target_link_options(glimmerax_side_web INTERFACE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString)
