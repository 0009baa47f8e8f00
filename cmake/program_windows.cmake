# glimmerax.exe: the 32-bit Windows GUI program. It imports only the system's
# DLLs and carries its C/C++ runtime statically (-static is in the link
# options for every Windows target), so the one file runs on its own.
# The entry file is compiled into the program itself, so WinMain and the
# floating-point set-up next to it are always linked; the rest of the shell
# comes from its library.
if(NOT WIN32)
  return()
endif()
glimmerax_program(glimmerax WIN32 SHELL glimmerax_shell ENTRY shell/win_main.cpp SIDE glimmerax_side_windows)
set_target_properties(glimmerax PROPERTIES OUTPUT_NAME glimmerax)
