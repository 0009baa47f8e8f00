# The Windows side: Windows itself. What a program links is the system's
# DLLs, named once here.
#   glimmerax_side_windows
if(NOT WIN32)
  return()
endif()
add_library(glimmerax_side_windows INTERFACE)
target_link_libraries(glimmerax_side_windows INTERFACE opengl32 glu32 gdi32 user32 kernel32)
