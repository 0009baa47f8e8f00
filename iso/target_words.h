// What the engine's kernels fit to the target: which vector kernels it has, the word bit walks go in, and a barrier for SIMD roundings on WebAssembly.
#pragma once

#include <cstdint>

// The few kernels that gain from x86 vector instructions have a portable
// twin of the same bits, which every other processor runs;
// GLIMMERAX_PORTABLE_ISO makes an x86 build run the twins too, so that they
// are tested here. WebAssembly SIMD runs the SSE2 kernels themselves,
// through emscripten's SSE2 headers (-msimd128 -msse2); AVX, AVX-512 and
// the processor check are x86's alone, and AVX-512 is the 64-bit build's
// alone (the 32-bit Windows build keeps its code as it is).
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && !defined(GLIMMERAX_PORTABLE_ISO)
#define GLIMMERAX_ISO_X86 1
#define GLIMMERAX_ISO_SSE2 1
#elif defined(__wasm_simd128__) && defined(__SSE2__) && !defined(GLIMMERAX_PORTABLE_ISO)
#define GLIMMERAX_ISO_X86 0
#define GLIMMERAX_ISO_SSE2 1
#else
#define GLIMMERAX_ISO_X86 0
#define GLIMMERAX_ISO_SSE2 0
#endif
#if GLIMMERAX_ISO_X86 && defined(__x86_64__)
#define GLIMMERAX_ISO_AVX512 1
#else
#define GLIMMERAX_ISO_AVX512 0
#endif

// Bit masks are walked a machine word at a time: on 32-bit x86 a 64-bit
// shift or lowest-bit step costs several instructions. WebAssembly has
// 32-bit addresses but native 64-bit integers, so there the word is 64 bits.
#if defined(__wasm__)
using BitWord = uint64_t;
#else
using BitWord = uintptr_t;
#endif

// LLVM 14 splits a float rounding of a double vector into scalar
// conversions lane by lane when the floats go on into more vector work; an
// empty asm on the rounded vector keeps it one SIMD instruction, with the
// same bits. Nothing elsewhere.
#if defined(__wasm_simd128__)
#define KEEP_AS_VECTOR(Value) __asm__("" : "+r"(Value))
#else
#define KEEP_AS_VECTOR(Value) static_cast<void>(0)
#endif
