# The engine built as 32-bit x86 Linux code (gcc -m32), for the benchmark
# only: the Windows build's code without Wine. Like the Windows program it
# is not position-independent, and it assumes no more than the 4-byte stack
# alignment that 32-bit Windows guarantees, so that GCC makes the same
# instructions of it (with a 16-byte stack it would also keep 64-bit
# integers in SSE registers, which it never does for Windows).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -fno-pie -mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-m32 -fno-pie -mincoming-stack-boundary=2")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -no-pie")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
