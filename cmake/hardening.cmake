# Debian's usual hardening for the Linux programs (what dpkg-buildflags gives
# with hardening=+all): stack protector, fortified libc calls, format checks,
# position-independent executables, full RELRO with immediate binding. None of
# it touches floating-point code. The sanitizer build is left as it is:
# fortified calls would hide its interceptors. The browser build has no use
# for them (WebAssembly has no stack guard, no dynamic loader). The .comment
# section, which the C runtime's start files bring in whatever we compile
# with, is removed when the packages are made (cmake/cpack-stage.cmake), as
# dh_strip does. The benchmark's 32-bit Linux build stands for the Windows
# build's code, which has none of it either.
if(NOT WIN32 AND NOT EMSCRIPTEN AND NOT GLIMMERAX_SANITIZE AND NOT GLIMMERAX_ENGINE_ONLY)
  # -fPIE on every object rather than CMake's -fPIC for the static
  # libraries: they only ever go into executables, and -fPIC would also make
  # their functions interposable and so keep them from being inlined.
  add_compile_options(-fPIE -fstack-protector-strong -Wformat -Werror=format-security
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>" -Wl,-z,relro -Wl,-z,now)
endif()
