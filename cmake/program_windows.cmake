# glimmerax.exe: the 32-bit Windows GUI program. It imports only the system's
# DLLs and carries its C/C++ runtime statically (-static is in the link
# options for every Windows target), so the one file runs on its own.
if(WIN32)
  add_executable(glimmerax WIN32 ${CMAKE_SOURCE_DIR}/shell/win_main.cpp)
  target_include_directories(glimmerax PRIVATE ${CMAKE_SOURCE_DIR})
  # The entry file is compiled into the program itself, so WinMain and the
  # floating-point set-up next to it are always linked; the rest of the shell
  # comes from its library.
  target_link_libraries(glimmerax PRIVATE glimmerax_shell glimmerax_core
    opengl32 glu32 gdi32 user32 kernel32)
  set_target_properties(glimmerax PROPERTIES OUTPUT_NAME glimmerax)
endif()
